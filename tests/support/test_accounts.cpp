/*
 * Makes throwaway users and groups by running the system's account tools as child processes, then
 * looks up their ids in the account database. A name is recorded only once its tool has succeeded,
 * and the destructor works from those records, so a failed creation leaves nothing to delete.
 * RunAsUser passes a made user's ids on to RunInChildAs.
 */
#include "support/test_accounts.h"

#include "support/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Runs a program with its arguments, no shell between; true when it exits with 0.
bool Run(std::vector<std::string> arguments)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; the non-zero status makes the parent's Run return false.
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

TestAccounts::~TestAccounts()
{
    for (const std::string& user : m_users) {
        Run({"/usr/sbin/userdel", user});
        // userdel takes the user's own group with it where the system is set up so.
        if (getgrnam(user.c_str()) != nullptr) {
            Run({"/usr/sbin/groupdel", user});
        }
    }
    for (const std::string& group : m_groups) {
        Run({"/usr/sbin/groupdel", group});
    }
}

std::string TestAccounts::Unavailable()
{
    if (geteuid() != 0) {
        return "only root can make the other users this test needs";
    }
    if (access("/usr/sbin/useradd", X_OK) != 0 || access("/usr/sbin/groupadd", X_OK) != 0) {
        return "useradd and groupadd are needed to make the other users this test needs";
    }
    return {};
}

std::string TestAccounts::NewName()
{
    // Process 1234 gets scrv1234x0, then scrv1234x1: the pid keeps test processes running at the
    // same time apart, the counter the names within one object.
    return "scrv" + std::to_string(getpid()) + "x" + std::to_string(m_made++);
}

gid_t TestAccounts::AddGroup()
{
    const std::string name = NewName();
    if (!Run({"/usr/sbin/groupadd", name})) {
        return 0;
    }
    m_groups.push_back(name);
    const group* entry = getgrnam(name.c_str());
    return entry != nullptr ? entry->gr_gid : 0;
}

TestUser TestAccounts::AddUser(const std::vector<gid_t>& groups)
{
    TestUser user;
    user.name = NewName();
    if (!Run({"/usr/sbin/useradd", "--no-create-home", "--user-group", "--shell",
              "/usr/sbin/nologin", user.name})) {
        return user;
    }
    m_users.push_back(user.name);
    if (const passwd* entry = getpwnam(user.name.c_str())) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    // The extra groups are not passed to useradd, so the account database does not list them; they
    // take effect through setgroups in RunInChildAs.
    user.groups = groups;
    return user;
}

std::string RunAsUser(const TestUser& user, const std::function<std::string()>& check)
{
    return RunInChildAs(user.uid, user.gid, user.groups, check);
}
