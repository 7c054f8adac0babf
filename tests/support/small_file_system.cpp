/*
 * Makes a fresh folder and mounts a size-limited tmpfs on it; a failure at either step leaves its
 * errno text in m_unavailable, and the destructor undoes just the steps that were done.
 */
#include "support/small_file_system.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

SmallFileSystem::SmallFileSystem(size_t bytes)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "scrivlet-full-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        m_unavailable = std::string("mkdtemp: ") + strerror(errno);
        return;
    }
    m_path = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_unavailable = std::string("cannot mount a small tmpfs: ") + strerror(errno);
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted) {
        // MNT_DETACH takes the mount off the folder even while files in it are open, so the folder
        // can then be removed.
        umount2(m_path.c_str(), MNT_DETACH);
    }
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}
