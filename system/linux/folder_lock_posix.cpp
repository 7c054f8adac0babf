/*
 * Holds an exclusive flock on a lock file from construction to destruction.
 */
#include "system/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FolderLock::FolderLock(const std::string& lockPath, bool create)
{
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = open(lockPath.c_str(), flags, 0600);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    // Checking the open descriptor ties the answers to the very file being locked. LOCK_NB fails
    // at once when another holds it.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    m_fd = fd;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}
