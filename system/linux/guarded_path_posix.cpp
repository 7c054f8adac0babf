#include "system/linux/guarded_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMostLinksFollowed = 40;

std::deque<std::string> SplitIntoNames(const std::string& path)
{
    std::deque<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

std::string FolderOf(const std::string& resolved)
{
    return resolved.empty() ? std::string("/") : resolved;
}

// Whether the kernel's protected_symlinks rule lets this user follow a link owned by
// `linkOwner` inside `folder`.
bool MayFollow(const std::string& folder, uid_t linkOwner)
{
    struct stat folderStatus;
    if (stat(FolderOf(folder).c_str(), &folderStatus) != 0) {
        return false;
    }
    const bool shared = (folderStatus.st_mode & S_ISVTX) != 0 &&
                        (folderStatus.st_mode & S_IWOTH) != 0;
    return !shared || linkOwner == geteuid() || linkOwner == folderStatus.st_uid;
}

}  // namespace

GuardedPath ResolveGuardedPath(const char* path)
{
    GuardedPath result;
    std::string start = path;
    if (start.empty() || start[0] != '/') {
        char current[PATH_MAX];
        if (getcwd(current, sizeof(current)) == nullptr) {
            result.error = errno;
            return result;
        }
        start = std::string(current) + "/" + start;
    }

    // `resolved` names no link at any point: "" is the root, otherwise "/a/b".
    std::string resolved;
    std::deque<std::string> names = SplitIntoNames(start);
    int linksFollowed = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        if (name == ".") {
            continue;
        }
        if (name == "..") {
            // Up one folder; the root ("") has no "/" and stays.
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
            continue;
        }
        const std::string next = resolved + "/" + name;
        struct stat status;
        if (lstat(next.c_str(), &status) != 0) {
            // The rest stays as written, to fail (or be created) where it is used, as it would
            // have without this resolution.
            resolved = next;
            for (const std::string& rest : names) {
                resolved += "/" + rest;
            }
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            resolved = next;
            continue;
        }
        if (++linksFollowed > kMostLinksFollowed) {
            result.error = ELOOP;
            return result;
        }
        if (!MayFollow(resolved, status.st_uid)) {
            result.error = EACCES;
            result.foreignLink = true;
            return result;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(next.c_str(), target, sizeof(target));
        if (length < 0 || static_cast<size_t>(length) >= sizeof(target)) {
            result.error = length < 0 ? errno : ENAMETOOLONG;
            return result;
        }
        const std::string linkText(target, static_cast<size_t>(length));
        if (!linkText.empty() && linkText[0] == '/') {
            resolved.clear();
        }
        std::deque<std::string> linkNames = SplitIntoNames(linkText);
        names.insert(names.begin(), linkNames.begin(), linkNames.end());
    }
    result.path = FolderOf(resolved);
    return result;
}
