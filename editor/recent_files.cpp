/*
 * Keeps a bounded list of paths and moves it to and from a text file; Save writes it back to front
 * because Load passes each line through Add, which puts it at the front, so the order survives a
 * round trip.
 */
#include "editor/recent_files.h"

#include "editor/store_paths.h"
#include "lib/problem_list.h"
#include "system/safe_file_writer.h"

#include <algorithm>
#include <fstream>

RecentFiles g_recentFiles;

void RecentFiles::Add(const std::string& path)
{
    auto found = std::find(m_paths.begin(), m_paths.end(), path);
    // A path already listed only moves, so nothing is dropped to make room for it.
    if (found != m_paths.end()) {
        m_paths.erase(found);
    } else if (static_cast<int>(m_paths.size()) >= kMaxFiles) {
        m_paths.pop_back();
    }
    m_paths.insert(m_paths.begin(), path);
}

void RecentFiles::Load(const char* filePath)
{
    std::ifstream file(filePath, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        // The file is read in binary, so a line ending in "\r\n" still carries its "\r" here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            Add(line);
        }
    }
}

bool RecentFiles::Save(const char* filePath) const
{
    SafeFileWriter writer(filePath);
    if (!writer.IsOpen()) {
        return false;
    }
    ProblemList leftOut;
    for (auto path = m_paths.rbegin(); path != m_paths.rend(); ++path) {
        if (!IsStorablePath(*path)) {
            NoteLeftOutPath(leftOut, *path, filePath);
            continue;
        }
        const std::string line = *path + "\n";
        if (!writer.Write(line.data(), line.size())) {
            return false;
        }
    }
    leftOut.Warn();
    return writer.Commit();
}
