/*
 * Runs a check under another user's identity in a forked child, whose answer comes back through a
 * pipe as text. RunAsOrdinaryUser forks only when the process is root, while RunInChildAs takes
 * any user and groups.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void GiveToOrdinaryUser(const std::string& path)
{
    if (geteuid() == 0 && chown(path.c_str(), kNobody, kNobody) != 0) {
        perror(path.c_str());
    }
}

std::string RunAsOrdinaryUser(const std::function<std::string()>& check)
{
    if (geteuid() != 0) {
        return check();
    }
    return RunInChildAs(kNobody, kNobody, {}, check);
}

std::string RunInChildAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                         const std::function<std::string()>& check)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string problems;
        // Groups and gid go first: once setuid has given up root, the process may no longer change
        // them.
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 ||
            setuid(uid) != 0) {
            problems = "cannot become user " + std::to_string(uid);
        } else {
            problems = check();
        }
        const ssize_t written = write(pipeEnds[1], problems.data(), problems.size());
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // process.
        _exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 1);
    }
    // Unless the parent drops its own write end, read() never reports end of file and the loop
    // below hangs.
    close(pipeEnds[1]);
    std::string problems;
    char buffer[1024];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) {
        problems.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problems += " (the check's process failed)";
    }
    return problems;
}
