/*
 * Creates, lists, reads, extends and removes files and folders kept for the effective user, with
 * modes 0700 for new folders and 0600 for new files. Files that already exist are checked for kind
 * and owner before their content is used. Appending does not create a file, and creating a folder
 * does not create its parents, so the order is folder, file, then appends.
 */
#include "system/private_files.h"

#include "system/linux/file_writes.h"
#include "system/linux/unique_fd.h"
#include "system/regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool IsOwn(const struct stat& status)
{
    return status.st_uid == geteuid();
}

}  // namespace

bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link to a folder is refused even when its
    // target would qualify.
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !IsOwn(status)) {
        return false;
    }
    // An own folder with other permissions, say 0755, is narrowed to 0700 rather than refused.
    return (status.st_mode & 0777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

std::vector<std::string> ListPrivateEntries(const std::string& folder, PrivateEntryKind kind)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) {
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !IsOwn(status)) {
            continue;
        }
        const bool wanted = kind == PrivateEntryKind::Folder ? S_ISDIR(status.st_mode)
                                                             : S_ISREG(status.st_mode);
        if (wanted) {
            names.push_back(name);
        }
    }
    closedir(directory);
    return names;
}

bool ReadPrivateFile(const std::string& path, std::string* content)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the S_ISREG check then
    // turns it away.
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.IsOpen() || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !IsOwn(status)) {
        return false;
    }
    // Cleared only after the checks, so a refused file leaves the caller's text alone, while a
    // later read error leaves the part read so far.
    content->clear();
    content->reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content->append(buffer, static_cast<size_t>(got));
    }
}

bool CreatePrivateFile(const std::string& path, std::string* error)
{
    // O_EXCL tells a new file from one already there. An existing own regular file also counts as
    // success and keeps its content.
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.IsOpen()) {
        return true;
    }
    if (errno != EEXIST) {
        *error = LastSystemError();
        return false;
    }
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !IsOwn(status)) {
        *error = "it is not a file of this user";
        return false;
    }
    return true;
}

bool AppendToPrivateFile(const std::string& path, std::string_view bytes, std::string* error)
{
    const UniqueFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!fd.IsOpen() || fstat(fd.Get(), &status) != 0) {
        *error = LastSystemError();
        return false;
    }
    if (!S_ISREG(status.st_mode) || !IsOwn(status)) {
        *error = "it is not a file of this user";
        return false;
    }
    // A failure here or in the flush can leave some of the bytes in the file, so false does not
    // mean that nothing was appended.
    if (const int failed = WriteAll(fd.Get(), bytes.data(), bytes.size()); failed != 0) {
        *error = std::strerror(failed);
        return false;
    }
    if (fdatasync(fd.Get()) != 0) {
        *error = LastSystemError();
        return false;
    }
    return true;
}

bool RemovePrivateFolder(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !IsOwn(status)) {
        return false;
    }
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                // Without AT_REMOVEDIR this removes no subfolder. One left inside makes the final
                // rmdir fail, with the files beside it already gone.
                unlinkat(dirfd(directory), entry->d_name, 0);
            }
        }
        closedir(directory);
    }
    return rmdir(path.c_str()) == 0;
}

int CurrentProcessId()
{
    return static_cast<int>(getpid());
}
