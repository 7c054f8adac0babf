#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct TestUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;  // the user's own group
    std::vector<gid_t> groups;  // the groups the user is a member of besides
};

// Users and groups made for one test, with unique names, and removed with it. Only root can
// make them: for anyone else Unavailable() says why, for the test to skip with.
class TestAccounts
{
public:
    TestAccounts() = default;
    ~TestAccounts();
    TestAccounts(const TestAccounts&) = delete;
    TestAccounts& operator=(const TestAccounts&) = delete;

    // Empty when accounts can be made, else why not.
    static std::string Unavailable();
    // 0 when it could not be made (the test then fails on its own checks).
    gid_t AddGroup();
    TestUser AddUser(const std::vector<gid_t>& groups = {});

private:
    std::string NewName();

    std::vector<std::string> m_users;
    std::vector<std::string> m_groups;
    int m_made = 0;
};

// Runs the check in a child process that has become the user (with the user's groups); the
// check answers an empty text when all is well, else what went wrong.
std::string RunAsUser(const TestUser& user, const std::function<std::string()>& check);
