#include "system/linux/file_writes.h"

#include "system/linux/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Leaves room in a 255-byte name for the "." in front and the ".XXXXXX" behind.
constexpr size_t kLongestNameInTemporaryName = 200;

}  // namespace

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

int CreateFileBeside(const std::string& folder, const std::string& name, std::string* path)
{
    std::string pattern = folder + "." + name.substr(0, kLongestNameInTemporaryName) + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        *path = pattern;
    }
    return fd;
}
