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
// ignoring case. Listens to every document's line changes from construction to destruction.
//
// The file holds a line per file: the path, the stamp and the marked lines, each followed by a
// space. A path holding a space is written in double quotes; unquoted paths read as before. A
// path with a line break, "#" or a double quote cannot be written so: its marks are left out
// of the file with a warning.
class FileMarksStore : public LineListener
{
public:
    FileMarksStore();
    ~FileMarksStore() override;
    FileMarksStore(const FileMarksStore&) = delete;
    FileMarksStore& operator=(const FileMarksStore&) = delete;

    // The first marked line L of the file with from <= L <= to, or -1.
    int FindNext(const char* path, int from, int to) const;
    // Marks the line, or unmarks it when marked; the file's entry is stamped now.
    void Toggle(int line, const char* path);

    // Adds the entries of the file; a missing file adds none.
    void Load(const char* filename);
    // Replaces the file with the entries stamped less than a year ago. A file that cannot be
    // written is a fatal assertion, and the old file stays.
    void Save(const char* filename) const;

    // A join takes the mark of the line joined onto and moves the later marks up one.
    void LinesJoined(const char* path, int y) override;
    // A split moves the marks of the split line and of the lines after it down one.
    void LineInserted(const char* path, int y) override;
    bool HasMark(const char* path, int y) override;
    void RestoreMark(const char* path, int y) override;

    const std::vector<std::unique_ptr<FileMarks>>& Entries() const { return m_entries; }

protected:
    FileMarks* Find(const char* path) const;
    // The file's entry, made (unstamped) when there is none.
    FileMarks& Entry(const char* path);

    std::vector<std::unique_ptr<FileMarks>> m_entries;  // in the order read or made
};

// Marks older than this are not saved: files untouched for a year lose them.
constexpr int64_t kFileMarksLifetimeSeconds = 31557600;

extern FileMarksStore* g_bookmarks;
