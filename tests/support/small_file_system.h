#pragma once

#include <string>

// A tmpfs of a few pages mounted on a fresh folder, to fill up: writes fail with ENOSPC as on a
// full disk. Mounting needs root; when it fails, Unavailable() says why, for the test to skip.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    const std::string& Unavailable() const { return m_unavailable; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_unavailable;
    bool m_mounted = false;
};
