/*
 * Opens regular files for reading, reads them at given offsets and tells missing paths from
 * unreachable ones. The type, size and time are taken from the open descriptor, so they describe
 * the very file the caller receives, even if the path is replaced meanwhile.
 */
#include "system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

std::string LastSystemError()
{
    return strerror(errno);
}

OwnedFile OpenRegularFile(const char* path, FileStamp* stamp, std::string* error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = LastSystemError();
        return nullptr;
    }
    struct stat status;
    if (fstat(fd, &status) != 0) {
        *error = LastSystemError();
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        close(fd);
        return nullptr;
    }
    // A regular file reads the same either way; the flag only mattered for the open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here a successful stream owns the descriptor; only when fdopen fails must it be closed
    // by hand.
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        *error = LastSystemError();
        close(fd);
        return nullptr;
    }
    stamp->m_known = true;
    stamp->m_exists = true;
    stamp->m_seconds = static_cast<long long>(status.st_mtim.tv_sec);
    stamp->m_nanoseconds = status.st_mtim.tv_nsec;
    stamp->m_size = static_cast<long long>(status.st_size);
    return OwnedFile(file);
}

namespace {

std::atomic<long long> g_readFailureOffset{-1};

}  // namespace

void SetReadFailureOffsetForTesting(long long offset)
{
    g_readFailureOffset.store(offset, std::memory_order_relaxed);
}

long long ReadFileAt(FILE* file, char* buffer, size_t bytes, long long offset)
{
    const long long failure = g_readFailureOffset.load(std::memory_order_relaxed);
    // Fails a read that would go past the set offset: with 100, 50 bytes at 50 still succeed and
    // 51 fail. A negative setting turns this off.
    if (failure >= 0 && offset + static_cast<long long>(bytes) > failure) {
        errno = EIO;
        return -1;
    }
    const int fd = fileno(file);
    size_t done = 0;
    while (done < bytes) {
        // pread may return less than asked, so the loop goes on from what it has; the stream's own
        // position does not move.
        const ssize_t got = pread(fd, buffer + done, bytes - done, static_cast<off_t>(offset) +
                                                                       static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // End of file gives a short count, or 0 when the offset is already at the end, and is not
        // an error.
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<long long>(done);
}

PathState ExaminePath(const char* path, std::string* reason)
{
    struct stat status;
    if (stat(path, &status) == 0) {
        return PathState::Present;
    }
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist there. Other errors
    // leave the question open, and only they fill in the reason.
    if (errno == ENOENT || errno == ENOTDIR) {
        return PathState::Missing;
    }
    *reason = LastSystemError();
    return PathState::Unreachable;
}
