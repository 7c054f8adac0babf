#include "editor/file_marks.h"

#include "lib/string_utils.h"

#include <ctime>

FileMarksStore* g_bookmarks = nullptr;

FileMarksStore::FileMarksStore() = default;

FileMarksStore::~FileMarksStore() = default;

FileMarks* FileMarksStore::Find(const char* path) const
{
    for (const auto& entry : m_entries) {
        if (StringEqualsNoCase(entry->m_path.c_str(), path)) {
            return entry.get();
        }
    }
    return nullptr;
}

int FileMarksStore::FindNext(const char* path, int from, int to) const
{
    FileMarks* entry = Find(path);
    if (!entry) {
        return -1;
    }
    for (int i = 0; i < entry->m_lines.Size(); ++i) {
        const int line = entry->m_lines.GetData(i);
        if (line >= from && line <= to) {
            return line;
        }
    }
    return -1;
}

void FileMarksStore::Toggle(int line, const char* path)
{
    FileMarks* entry = Find(path);
    if (!entry) {
        m_entries.push_back(std::make_unique<FileMarks>());
        entry = m_entries.back().get();
        entry->m_path = path;
    }
    entry->m_stamp = static_cast<int64_t>(time(nullptr));
    CachedList<int>& lines = entry->m_lines;
    int at = 0;
    while (at < lines.Size() && lines.GetData(at) < line) {
        ++at;
    }
    if (at < lines.Size() && lines.GetData(at) == line) {
        lines.RemoveData(at);
    } else {
        lines.PutDataAtIndex(line, at);
    }
}

void FileMarksStore::LinesJoined(const char*, int)
{
}

void FileMarksStore::LineInserted(const char*, int)
{
}
