/*
 * Deletes temporary files that unfinished saves left behind, for one target or for a whole folder.
 * Names only select candidates; each one must then prove to be this user's regular file with a
 * single link and no lock held on it. The result counts the files actually removed, so an entry
 * that fails a check, or a folder that cannot be listed, simply adds nothing.
 */
#include "system/save_leftovers.h"

#include "system/linux/file_writes.h"
#include "system/linux/guarded_path.h"
#include "system/linux/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// The letters mkostemp puts in place of "XXXXXX".
constexpr size_t kUniqueLetters = 6;

bool EndsInUniqueLetters(std::string_view name)
{
    if (name.size() < kUniqueLetters) {
        return false;
    }
    for (const char c : name.substr(name.size() - kUniqueLetters)) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

bool IsTemporaryNameWithPrefix(std::string_view entry, std::string_view prefix)
{
    // The exact length keeps out longer names that merely begin the same way: a 10-byte prefix
    // matches only 16-byte entries.
    return entry.size() == prefix.size() + kUniqueLetters && entry.substr(0, prefix.size()) == prefix &&
           EndsInUniqueLetters(entry);
}

// ".<name>.scrivlet-XXXXXX" for a name of at least one byte.
bool IsAnyTemporaryName(std::string_view entry)
{
    const std::string_view marker = kSaveTemporaryMarker;
    const size_t tail = marker.size() + kUniqueLetters;
    // With the 10-byte marker in the pattern above, tail is 16, so the shortest match has 18
    // bytes: the dot, one byte of name and the tail.
    return entry.size() > 1 + tail && entry[0] == '.' &&
           entry.substr(entry.size() - tail, marker.size()) == marker && EndsInUniqueLetters(entry);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    // Inode numbers repeat across file systems, so the device must match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsOursAlone(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1;
}

bool RemoveIfAbandoned(int folderFd, const char* entry)
{
    struct stat named;
    if (fstatat(folderFd, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !IsOursAlone(named)) {
        return false;
    }
    // The entry can change after the first look: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a
    // FIFO from blocking the open. The checks are then repeated on the opened file.
    const UniqueFd file(
        openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened;
    if (!file.IsOpen() || fstat(file.Get(), &opened) != 0 || !IsOursAlone(opened) ||
        !SameFile(named, opened)) {
        return false;
    }
    // A writer holds its lock until its file is renamed or removed.
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    // The name must still be this file's; it goes while the lock is held, so a writer that
    // made the file but had not locked it yet finds it gone and makes another.
    if (fstatat(folderFd, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, opened)) {
        return false;
    }
    return unlinkat(folderFd, entry, 0) == 0;
}

int RemoveMatching(const std::string& folder, const std::function<bool(std::string_view)>& matches)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!listing) {
        return 0;
    }
    // This descriptor belongs to the listing and is closed with it. Entries are looked up and
    // removed relative to it, so the work stays in the folder being read even if its path is
    // renamed.
    const int folderFd = dirfd(listing.get());
    int removed = 0;
    while (const dirent* entry = readdir(listing.get())) {
        if (matches(entry->d_name) && RemoveIfAbandoned(folderFd, entry->d_name)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace

int RemoveLeftoversOfSaves(const char* path)
{
    const GuardedPath target = ResolveGuardedPath(path);
    if (target.error != 0) {
        return 0;
    }
    const size_t lastSlash = target.path.rfind('/');
    // A path without a slash or ending in one names no file to build a prefix from.
    if (lastSlash == std::string::npos || lastSlash + 1 == target.path.size()) {
        return 0;
    }
    const std::string prefix = SaveTemporaryPrefix(target.path.substr(lastSlash + 1));
    return RemoveMatching(target.path.substr(0, lastSlash + 1), [&prefix](std::string_view entry) {
        return IsTemporaryNameWithPrefix(entry, prefix);
    });
}

int RemoveLeftoversOfSavesInFolder(const std::string& folder)
{
    return RemoveMatching(folder, IsAnyTemporaryName);
}
