#include "system/linux/in_place_save.h"

#include "system/linux/file_writes.h"
#include "system/linux/unique_fd.h"

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

std::string HomeFolder()
{
    if (const char* home = getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    passwd entry;
    passwd* found = nullptr;
    std::vector<char> strings(16384);
    if (getpwuid_r(geteuid(), &entry, strings.data(), strings.size(), &found) != 0 ||
        found == nullptr || entry.pw_dir == nullptr) {
        return {};
    }
    return entry.pw_dir;
}

int CopyWhole(int from, int to)
{
    std::vector<char> chunk(kCopyChunk);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(from, chunk.data(), chunk.size(), offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        if (const int error = WriteAll(to, chunk.data(), static_cast<size_t>(got)); error != 0) {
            return error;
        }
        offset += got;
    }
}

// Copies the file's content into a new file, on disk with its folder's entry, and answers its
// path; empty with *error set when no copy could be made, in which case none is left. The copy
// is written under a save's temporary name, which the next start removes should the editor be
// killed part way, and takes the name of a kept copy only once it is whole on disk: a kept copy
// is always the whole old content.
std::string CopyOldContent(int fd, const std::string& folder, const std::string& name,
                           int* error)
{
    std::string writingPath;
    std::string copyFolder = folder;
    UniqueFd copy(CreateTemporaryFileBeside(copyFolder, name, &writingPath));
    if (!copy.IsOpen() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        copyFolder = HomeFolder() + "/";
        copy.Reset(CreateTemporaryFileBeside(copyFolder, name, &writingPath));
    }
    if (!copy.IsOpen()) {
        *error = errno;
        return {};
    }
    *error = CopyWhole(fd, copy.Get());
    if (*error == 0 && fsync(copy.Get()) != 0) {
        *error = errno;
    }
    std::string copyPath;
    if (*error == 0) {
        *error = MoveToNameBeside(writingPath, copyFolder, name, &copyPath);
    }
    if (*error != 0) {
        // Removed while still locked, so that no cleaner takes it for a leftover meanwhile.
        unlink(writingPath.c_str());
        return {};
    }
    *error = copy.Close();
    if (*error == 0) {
        *error = SyncFolder(copyFolder);
    }
    if (*error != 0) {
        unlink(copyPath.c_str());
        return {};
    }
    return copyPath;
}

int Rewrite(UniqueFd file, const std::vector<char>& data)
{
    if (ftruncate(file.Get(), 0) != 0 || lseek(file.Get(), 0, SEEK_SET) != 0) {
        return errno;
    }
    if (const int error = WriteAll(file.Get(), data.data(), data.size()); error != 0) {
        return error;
    }
    if (fsync(file.Get()) != 0) {
        return errno;
    }
    return file.Close();
}

}  // namespace

int SaveInPlace(UniqueFd file, const std::string& folder, const std::string& name,
                const std::vector<char>& data, std::string* keptCopy)
{
    int error = 0;
    const std::string copyPath = CopyOldContent(file.Get(), folder, name, &error);
    if (copyPath.empty()) {
        return error;
    }
    error = Rewrite(std::move(file), data);
    if (error != 0) {
        *keptCopy = copyPath;
        return error;
    }
    unlink(copyPath.c_str());
    return 0;
}
