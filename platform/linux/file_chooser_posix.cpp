/*
 * Lets the user pick files by running zenity or kdialog as a child process and reading the chosen
 * paths from its standard output, one to a line. Run takes its command line from Arguments, blocks
 * until the output ends, then reaps the child and splits what it wrote. As Run blocks, Cancel has
 * to come from elsewhere, such as another thread; the two meet through m_pid, which holds the
 * child's id while its output is being read, and m_cancelled.
 */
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

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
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
            // The start folder is a positional argument, so "." holds its place when there is
            // none.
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
        // The newline separator replaces zenity's own, so that SplitLines can take both programs'
        // output.
        arguments.insert(arguments.end(), {"--multiple", "--separator=\n"});
        if (!start.empty()) {
            // The ending slash makes start the folder to open in, not an item to select in its
            // parent.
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
        // The pointers lead into arguments, which must stay unchanged until the spawn.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's actions run in this order: the pipe must become its standard output before the
    // original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the read below would never see the end of the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }
    m_pid = pid;
    // A Cancel that came before the id was stored found nothing to signal; its flag is acted on
    // here.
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
    std::vector<std::string> paths = SplitLines(output);
    if (mode != Mode::Open && paths.size() > 1) {
        paths.resize(1);
    }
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
