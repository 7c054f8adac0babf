#pragma once

#include "document/line_listener.h"
#include "lib/cached_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The marked lines of one file.
struct FileMarks {
    std::string m_path;
    CachedList<int> m_lines;  // ascending, no duplicates
    int64_t m_stamp = 0;      // when a mark was last toggled, seconds since 1970
};

// Marked lines per file path (bookmarks, breakpoints), whether the file is open or not,
// following inserted and joined lines and kept in a file in the home folder. Paths compare
// ignoring case.
class FileMarksStore : public LineListener
{
public:
    FileMarksStore();
    ~FileMarksStore() override;

    // The first marked line L of the file with from <= L <= to, or -1.
    int FindNext(const char* path, int from, int to) const;
    // Marks the line, or unmarks it when marked; the file's entry is stamped now.
    void Toggle(int line, const char* path);

    void LinesJoined(const char* path, int y) override;
    void LineInserted(const char* path, int y) override;

    const std::vector<std::unique_ptr<FileMarks>>& Entries() const { return m_entries; }

protected:
    FileMarks* Find(const char* path) const;

    std::vector<std::unique_ptr<FileMarks>> m_entries;  // in the order read or made
};

extern FileMarksStore* g_bookmarks;
