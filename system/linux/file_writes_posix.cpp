#include "system/linux/file_writes.h"

#include "system/linux/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Leaves room in a 255-byte name for the "." in front and the ".scrivlet-XXXXXX" behind.
constexpr size_t kLongestNameInTemporaryName = 200;

}  // namespace

const char* const kSaveTemporaryMarker = ".scrivlet-";

std::string SaveTemporaryPrefix(const std::string& name)
{
    // Built a piece at a time: GCC 12 sees an overlap that is not there in "." + a temporary
    // text (a -Wrestrict false positive).
    std::string prefix = ".";
    prefix.append(name, 0, kLongestNameInTemporaryName);
    prefix += kSaveTemporaryMarker;
    return prefix;
}

int WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 0;
}

int SyncFolder(const std::string& folder)
{
    const UniqueFd folderFd(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.IsOpen()) {
        return errno;
    }
    return fsync(folderFd.Get()) == 0 ? 0 : errno;
}

int MoveToNameBeside(const std::string& from, const std::string& folder, const std::string& name,
                     std::string* path)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "." + name.substr(0, kLongestNameInTemporaryName) + ".";
        for (int i = 0; i < 6; ++i) {
            candidate += kLetters[random() % (sizeof(kLetters) - 1)];
        }
        int moved = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) {
            // A file system that cannot rename without replacing: a new link never replaces
            // either, and the old name goes after it.
            moved = link(from.c_str(), candidate.c_str());
            if (moved == 0) {
                unlink(from.c_str());
            }
        }
        if (moved == 0) {
            *path = candidate;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int CreateTemporaryFileBeside(const std::string& folder, const std::string& name,
                              std::string* path)
{
    for (;;) {
        std::string pattern = folder + SaveTemporaryPrefix(name) + "XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        // A cleaner may take the lock in the moment before this does. It removes the file
        // before it lets the lock go, so a file without a name is given up for another. Where
        // the file system has no locks, the cleaner cannot take one either and removes nothing.
        int locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR) {
            locked = flock(fd, LOCK_EX);
        }
        struct stat status;
        if (locked == 0 && fstat(fd, &status) == 0 && status.st_nlink == 0) {
            close(fd);
            continue;
        }
        *path = pattern;
        return fd;
    }
}
