#include "system/file_helpers.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

bool FileExists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

bool IsDirectory(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsReadOnly(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        return false;
    }
    // The permission check never refuses root, yet a file without a single write bit is
    // protected on purpose (as /etc/sudoers is), so it counts as read-only for root too.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0;
}

bool MakeWritable(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        return false;
    }
    return chmod(path, (status.st_mode & 07777) | S_IWUSR) == 0;
}

long long GetFileSize(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

unsigned GetFileModTime(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        return 0;
    }
    return static_cast<unsigned>(static_cast<unsigned long long>(status.st_mtime) & 0xffffffffu);
}

bool RemoveFile(const char* path)
{
    return unlink(path) == 0;
}

bool RenameFile(const char* from, const char* to)
{
    // rename() replaces `to` in one step. Deleting `to` first would lose it whenever the rename
    // then failed.
    return rename(from, to) == 0;
}

bool CreateDirectoryRecursive(const char* path)
{
    if (mkdir(path, 0777) == 0) {
        return true;
    }
    const char* lastSlash = strrchr(path, '/');
    if (!lastSlash) {
        lastSlash = strrchr(path, '\\');
    }
    // A slash at the very start (the root) has no parent to make.
    if (!lastSlash || lastSlash == path) {
        return false;
    }
    const std::string parent(path, lastSlash);
    return CreateDirectoryRecursive(parent.c_str()) && mkdir(path, 0777) == 0;
}

bool IsRelativePath(const char* path)
{
    return path[0] != '/';
}

void NormalisePath(std::string& path)
{
    if (path.empty()) {
        return;
    }
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }

    const bool absolute = path[0] == '/';
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        if (component == ".." && !components.empty() && components.back() != "..") {
            components.pop_back();
        } else if (component == ".." && absolute && components.empty()) {
            // The root is its own parent.
        } else if (!component.empty()) {
            components.push_back(std::move(component));
        }
        start = end + 1;
    }

    std::string normalised = absolute ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            normalised += '/';
        }
        normalised += components[i];
    }
    path = normalised;
}

void FixPathCase(std::string&)
{
}

void ToBackslashes(std::string& text)
{
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
}
