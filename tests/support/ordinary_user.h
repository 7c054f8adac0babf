#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Permissions do not bind the superuser, and tests often run as root. These run a check as an
// ordinary user: in a child process that gives up root for "nobody" when needed, in this one
// otherwise. The check answers an empty text when all is well, else what went wrong.
std::string RunAsOrdinaryUser(const std::function<std::string()>& check);

// Makes a file or folder the ordinary user's, so that the check may own it (no-op unless root).
void GiveToOrdinaryUser(const std::string& path);

// Runs the check in a child process that has given up root for the user and groups named.
std::string RunInChildAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                         const std::function<std::string()>& check);
