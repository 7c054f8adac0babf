/*
 * Runs a program as a child process and follows it through its process id and a pipe holding its
 * standard error. The constructor prepares arguments and environment, forks and executes. After
 * that, IsRunning is the one place that collects the exit status, and the waiting, signalling and
 * destructor code go through it. Standard error gathers in a string only when a call drains the
 * pipe, so StandardError() shows what the last drain had read.
 */
#include "e2e/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        // Splits at the first equals sign, so "A=b=c" becomes the name A with the value "b=c".
        const char* equals = strchr(*entry, '=');
        if (equals) {
            merged[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
        }
    }
    for (const auto& [name, value] : changes) {
        if (value.empty()) {
            merged.erase(name);
        } else {
            merged[name] = value;
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : merged) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers lead into the given strings, which must outlive them unchanged; the closing null is
// the end mark execve needs.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment,
                               const std::string& workingFolder)
{
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = BuildEnvironment(environment);
    std::vector<char*> argv = PointersTo(argumentTexts);
    std::vector<char*> envp = PointersTo(environmentTexts);

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of executed programs; the copy dup2 makes on standard
    // error lacks the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) {
            _exit(127);
        }
        // There is no PATH search, and a relative program name is resolved after the chdir above.
        // _exit leaves the test process's exit handlers and buffered output alone if this fails.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, reading could never reach end of file.
    close(pipeEnds[1]);
    m_stderrPipe = pipeEnds[0];
}

RunningProgram::~RunningProgram()
{
    if (IsRunning()) {
        kill(m_pid, SIGKILL);
        WaitForExit(5.0);
    }
    if (m_stderrPipe >= 0) {
        close(m_stderrPipe);
    }
}

void RunningProgram::DrainStandardError(int timeoutMilliseconds)
{
    if (m_stderrPipe < 0) {
        return;
    }
    pollfd request{m_stderrPipe, POLLIN, 0};
    while (poll(&request, 1, timeoutMilliseconds) > 0) {
        char buffer[4096];
        const ssize_t count = read(m_stderrPipe, buffer, sizeof(buffer));
        if (count <= 0) {
            close(m_stderrPipe);
            m_stderrPipe = -1;
            return;
        }
        m_standardError.append(buffer, static_cast<size_t>(count));
        // Only the first poll may wait; later rounds take what is already there.
        timeoutMilliseconds = 0;
    }
}

bool RunningProgram::HasWrittenToStandardError(const std::string& text)
{
    DrainStandardError(0);
    return m_standardError.find(text) != std::string::npos;
}

bool RunningProgram::IsRunning()
{
    // Once collected, the process id may be reused by the system, so it is not asked about again.
    if (m_exited || m_pid <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        return true;
    }
    m_exited = true;
    // Death by a signal gives 128 plus its number: SIGKILL, 9, reads as 137.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

bool RunningProgram::WaitForExit(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) {
            DrainStandardError(0);
            return false;
        }
        // Serves as the pause between checks, up to 10 ms, and empties the pipe so that a
        // talkative program does not block on a full one.
        DrainStandardError(10);
    }
    // Whatever the program wrote before it ended is still in the pipe.
    DrainStandardError(0);
    return true;
}

void RunningProgram::Signal(int signalNumber)
{
    if (IsRunning()) {
        kill(m_pid, signalNumber);
    }
}

bool RunningProgram::CatchesSignal(int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            // Signal n is bit n - 1: SIGTERM, 15, is bit 14, so a mask of 4000 hexadecimal gives
            // true.
            return (mask >> (signalNumber - 1)) & 1;
        }
    }
    return false;
}
