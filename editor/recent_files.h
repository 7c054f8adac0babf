#pragma once

#include <string>
#include <vector>

// The files closed most recently, most recent first, at most five. The menu bar lists them.
class RecentFiles
{
public:
    static constexpr int kMaxFiles = 5;

    // Moves the path to the front, dropping the oldest when the list is full.
    void Add(const std::string& path);
    // One path per line; empty lines are skipped; the file's last line ends up most recent.
    // A missing file leaves the list as it is.
    void Load(const char* filePath);
    // Oldest first, each path followed by "\n"; a path with a line break is left out, with a
    // warning. False when the file could not be written.
    bool Save(const char* filePath) const;
    void Clear() { m_paths.clear(); }

    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

extern RecentFiles g_recentFiles;
