/*
 * Answers questions about paths, makes folders and tidies path text. NormalisePath works on the
 * text alone, never asking the disk, so ".." after a symbolic link simply removes the link's name.
 */
#include "platform/file_helpers.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstring>
#include <vector>

bool FileExists(const char* path)
{
    struct stat status;
    // stat follows symbolic links: a folder counts as existing, a link to nothing does not.
    return stat(path, &status) == 0;
}

bool IsDirectory(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateDirectoryRecursive(const char* path)
{
    // The folder itself is tried first and its parents only on failure. With only "a" present,
    // "a/b/c" fails, "a/b" is made, then "a/b/c". True means this call made the folder; one
    // already there gives false.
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
        // A ".." cancels the name before it but not another "..": "a/b/../c" becomes "a/c", while
        // "../../x" stays. Empty components vanish, so "a//b/" becomes "a/b".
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
