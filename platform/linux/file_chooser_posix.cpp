#include "platform/file_chooser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace {

bool IsExecutableOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, as in "/bin::/usr/bin", would make the candidate "/zenity" in the root.
        if (folder.empty()) {
            continue;
        }
        const std::string candidate = folder + "/" + program;
        struct stat info {};
        // Folders usually carry the execute permission too, so only a regular file counts.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Separates the paths of a zenity answer. A path zenity gives is absolute and normalised: it
// never holds "//" and never ends with "/", so between two paths the separator and the next
// path's first "/" make a "///" that no path can hold, whatever other bytes its names have.
constexpr char kZenitySeparator[] = "//";

bool IsPresent(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitZenityPaths(const std::string& text)
{
    std::vector<std::string> paths;
    size_t start = 0;
    for (size_t boundary; (boundary = text.find("///", start)) != std::string::npos;) {
        paths.push_back(text.substr(start, boundary - start));
        start = boundary + 2;
    }
    paths.push_back(text.substr(start));
    return paths;
}

// kdialog puts one path a line, so a name holding a line break spans lines: lines are joined
// until they make a path that is there. Lines that never do are taken one by one.
std::vector<std::string> JoinKdialogLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));

    std::vector<std::string> paths;
    size_t first = 0;
    while (first < lines.size()) {
        std::string joined = lines[first];
        size_t last = first;
        while (!IsPresent(joined) && last + 1 < lines.size()) {
            joined += "\n" + lines[++last];
        }
        if (IsPresent(joined)) {
            paths.push_back(joined);
            first = last + 1;
        } else {
            paths.push_back(lines[first]);
            ++first;
        }
    }
    return paths;
}

}  // namespace

std::string FileChooser::FindInstalled()
{
    for (const char* program : {"zenity", "kdialog"}) {
        if (IsExecutableOnPath(program)) {
            return program;
        }
    }
    return {};
}

std::vector<std::string> FileChooser::Arguments(Mode mode, const std::string& start) const
{
    std::vector<std::string> arguments{m_program};
    if (m_program == "kdialog") {
        if (mode == Mode::Open) {
            arguments.insert(arguments.end(), {"--getopenfilename", start.empty() ? "." : start,
                                               "--multiple", "--separate-output"});
        } else if (mode == Mode::Folder) {
            arguments.insert(arguments.end(),
                             {"--getexistingdirectory", start.empty() ? "." : start});
        } else {
            arguments.insert(arguments.end(), {"--getsavefilename", start});
        }
        return arguments;
    }
    arguments.push_back("--file-selection");
    if (mode == Mode::Open) {
        arguments.insert(arguments.end(),
                         {"--multiple", std::string("--separator=") + kZenitySeparator});
        if (!start.empty()) {
            arguments.push_back("--filename=" + start + "/");
        }
    } else if (mode == Mode::Folder) {
        arguments.push_back("--directory");
        if (!start.empty()) {
            arguments.push_back("--filename=" + start + "/");
        }
    } else {
        arguments.insert(arguments.end(), {"--save", "--filename=" + start});
    }
    return arguments;
}

std::vector<std::string> FileChooser::Run(Mode mode, const std::string& start)
{
    const std::vector<std::string> arguments = Arguments(mode, start);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }
    m_pid = pid;
    if (m_cancelled) {
        kill(pid, SIGTERM);
    }

    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    // Unreaped, the process keeps its id until waitpid, so Cancel cannot hit another one.
    m_pid = -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Cancelling the chooser ends it with status 1 and no output.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return ReadAnswer(mode, output);
}

std::vector<std::string> FileChooser::ReadAnswer(Mode mode, const std::string& output) const
{
    // Both programs end their answer with one line break; any before it belong to the names.
    std::string text = output;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (text.empty()) {
        return {};
    }
    std::vector<std::string> paths;
    if (mode != Mode::Open) {
        paths.push_back(text);
    } else if (m_program == "kdialog") {
        paths = JoinKdialogLines(text);
    } else {
        paths = SplitZenityPaths(text);
    }
    std::erase_if(paths, [](const std::string& path) { return path.empty() || path[0] != '/'; });
    return paths;
}

void FileChooser::Cancel()
{
    m_cancelled = true;
    const int pid = m_pid.load();
    // -1 stands for no child, and kill with -1 would signal every process this one may.
    if (pid > 0) {
        kill(pid, SIGTERM);
    }
}
