#pragma once

#include <string>

// An exclusive lock on a file, which the system drops when the process ends however it ends:
// a lock that can be taken belongs to no running process. Taking it never waits.
class FolderLock
{
public:
    // With `create`, a missing lock file is made (mode 0600); without, a missing one is not
    // held. A symbolic link is never followed.
    FolderLock(const std::string& lockPath, bool create);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
