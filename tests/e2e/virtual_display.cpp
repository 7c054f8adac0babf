/*
 * Runs an Xvfb server as a child process and works its windows by calling xwininfo and xdotool
 * through the shell. The constructor forks the server, reads its display number from a pipe and
 * then waits for a first client to get an answer; the destructor stops and reaps it. The commands
 * carry the stored name in front as DISPLAY=:N, so this process's own environment stays as it was.
 * FindWindow supplies the window id that the input, size and mapping methods take, and results
 * come from a tool's exit status or from text cut out of its output.
 */
#include "e2e/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string RunAndRead(const std::string& command)
{
    // pclose as the deleter ends the stream and reaps the shell on every return; unique_ptr skips
    // it for a null pipe. The exit status is dropped, so callers judge by the text alone.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe.get())) > 0) {
        output.append(buffer, count);
    }
    return output;
}

// The text as one word of a shell command line.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
        // quote added and the word opened again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

bool VirtualDisplay::IsAvailable()
{
    return system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && "
                  "command -v xwininfo >/dev/null") == 0;
}

VirtualDisplay::VirtualDisplay()
{
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the programs started later through system() and
    // popen(); the child lifts it for the write end only.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        const std::string fd = std::to_string(pipeEnds[1]);
        fcntl(pipeEnds[1], F_SETFD, 0);  // the server writes its display number here
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // Without -noreset the server starts over whenever its last client leaves (each look at
        // the window tree), and a client connecting meanwhile is turned away.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit leaves out the exit handlers and buffered output
        // inherited from the parent, and closes the write end, so the parent sees end of file at
        // once.
        _exit(127);
    }
    // While the parent held its own write end, read() could not report end of file for a server
    // that died early.
    close(pipeEnds[1]);

    // The server writes its number and a line break once it accepts connections, not always
    // in one piece.
    std::string number;
    pollfd request{pipeEnds[0], POLLIN, 0};
    // The 20 seconds apply to each wait for more bytes, not to the whole loop.
    while (number.find('\n') == std::string::npos && poll(&request, 1, 20000) > 0) {
        char buffer[32];
        const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
        if (count <= 0) {
            break;
        }
        number.append(buffer, static_cast<size_t>(count));
    }
    // "99" and a line break give digits == 2 and the name ":99". Empty text or a number with no
    // line break gives npos, and a leading non-digit gives 0; the name then stays empty.
    const size_t digits = number.find_first_not_of("0123456789");
    if (digits != 0 && digits != std::string::npos && number[digits] == '\n') {
        m_name.assign(1, ':');
        m_name.append(number, 0, digits);
    }
    // The server may write its number again later and dies when nobody can read it, so the
    // pipe stays open for its whole life.
    m_numberPipe = pipeEnds[0];
    // The number comes before the server has finished starting; a client that arrives in
    // between can be turned away. One that gets an answer means it is ready.
    for (int attempt = 0; !m_name.empty() && attempt < 200; ++attempt) {
        if (system(("DISPLAY=" + m_name + " xwininfo -root >/dev/null 2>&1").c_str()) == 0) {
            break;
        }
        usleep(50000);
    }
    // Without a name no client can reach the server, so it is killed and reaped, and -1 makes
    // IsRunning() false. The test for m_pid > 0 also covers a failed fork: kill(-1) would signal
    // every process it may.
    if (m_name.empty() && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // Closed only after waitpid, since the server needs a reader for as long as it lives.
    if (m_numberPipe >= 0) {
        close(m_numberPipe);
    }
}

std::string VirtualDisplay::FindWindow(const std::string& title) const
{
    const std::string tree = RunAndRead("DISPLAY=" + m_name + " xwininfo -root -tree 2>/dev/null");
    // The quotes and the colon are part of the search, so looking for "Note" does not find
    // "Notes".
    const std::string quoted = " \"" + title + "\":";
    const size_t at = tree.find(quoted);
    if (at == std::string::npos) {
        return std::string();
    }
    // On the first line rfind gives npos, and adding 1 wraps to 0, the start of the text. In a
    // line such as 0x200001 "Note": the id is what lies between the indent and the space before
    // the quote.
    const size_t lineStart = tree.rfind('\n', at) + 1;
    const size_t idStart = tree.find_first_not_of(' ', lineStart);
    return tree.substr(idStart, at - idStart);
}

bool VirtualDisplay::PressKey(const std::string& windowId, const std::string& key) const
{
    // xdotool runs its chained commands in order, and --sync holds the key back until the window
    // has the focus.
    const std::string command = "DISPLAY=" + m_name + " xdotool windowfocus --sync " + windowId +
                                " key " + key + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::HoldKey(const std::string& windowId, const std::string& key, bool down) const
{
    const std::string command = "DISPLAY=" + m_name + " xdotool windowfocus --sync " + windowId +
                                (down ? " keydown " : " keyup ") + key + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::TypeText(const std::string& windowId, const std::string& text) const
{
    // The -- ends the options, so text that starts with a dash is typed too.
    const std::string command = "DISPLAY=" + m_name + " xdotool windowfocus --sync " + windowId +
                                " type --delay 40 -- " + ShellQuoted(text) + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::Drag(const std::string& windowId, int fromX, int fromY, int toX, int toY) const
{
    const auto move = [&](int x, int y) {
        return " mousemove --window " + windowId + " " + std::to_string(x) + " " +
               std::to_string(y) + " sleep 0.15";
    };
    // From (10, 10) to (50, 30) the pointer passes (30, 20) with the button down, so the window
    // sees motion before the end point.
    const std::string command = "DISPLAY=" + m_name + " xdotool" + move(fromX, fromY) +
                                " mousedown 1 sleep 0.15" + move((fromX + toX) / 2, (fromY + toY) / 2) +
                                move(toX, toY) + " mouseup 1 sleep 0.15 >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::Click(const std::string& windowId, int x, int y, int clicks) const
{
    const std::string command = "DISPLAY=" + m_name + " xdotool mousemove --window " + windowId +
                                " " + std::to_string(x) + " " + std::to_string(y) +
                                " sleep 0.15 click --repeat " + std::to_string(clicks) +
                                " --delay 100 1 sleep 0.15 >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::WindowSize(const std::string& windowId, int* width, int* height) const
{
    const std::string info =
        RunAndRead("DISPLAY=" + m_name + " xwininfo -id " + windowId + " 2>/dev/null");
    // The offsets 7 and 8 below are the lengths of these labels, so atoi starts at the digits. On
    // failure the outputs are left untouched.
    const size_t widthAt = info.find("Width: ");
    const size_t heightAt = info.find("Height: ");
    if (widthAt == std::string::npos || heightAt == std::string::npos) {
        return false;
    }
    *width = atoi(info.c_str() + widthAt + 7);
    *height = atoi(info.c_str() + heightAt + 8);
    return true;
}

bool VirtualDisplay::HideAndShowWindow(const std::string& windowId) const
{
    const std::string command = "DISPLAY=" + m_name + " xdotool windowunmap --sync " + windowId +
                                " windowmap --sync " + windowId + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

bool VirtualDisplay::ResizeWindow(const std::string& windowId, int width, int height) const
{
    // There is no --sync here: success means the request was sent, and the new size has to be
    // awaited through WindowSize.
    const std::string command = "DISPLAY=" + m_name + " xdotool windowsize " + windowId + " " +
                                std::to_string(width) + " " + std::to_string(height) +
                                " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}
