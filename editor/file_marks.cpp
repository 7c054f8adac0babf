/*
 * Keeps the marked lines of each file in step with edits and stores them as text between runs.
 * Every operation looks up a file's entry by path, ignoring case, and works on its ascending list
 * of lines. That order is the shared invariant: insertions go through one index search, and the
 * line listener calls shift marks without reordering them. Toggling stamps an entry with the time,
 * and saving uses that stamp to drop entries that have grown too old.
 */
#include "editor/file_marks.h"

#include "editor/store_paths.h"
#include "lib/debug_utils.h"
#include "lib/problem_list.h"
#include "lib/string_utils.h"
#include "lib/text_file_reader.h"
#include "system/safe_file_writer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

FileMarksStore* g_bookmarks = nullptr;

namespace {

// The reader keeps a quoted token's quotes.
std::string Unquoted(const char* token)
{
    const size_t length = strlen(token);
    if (length >= 2 && token[0] == '"' && token[length - 1] == '"') {
        return std::string(token + 1, length - 2);
    }
    return token;
}

// Only a space calls for quotes, because it is the separator when the file is read back. Save has
// already turned away paths that themselves hold a double quote.
std::string WrittenPath(const std::string& path)
{
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// Where the line goes in ascending marks: the index of the first mark not below it.
int InsertionIndex(CachedList<int>& lines, int line)
{
    int at = 0;
    while (at < lines.Size() && lines.GetData(at) < line) {
        ++at;
    }
    return at;
}

}  // namespace

FileMarksStore::FileMarksStore()
{
    AddLineListener(this);
}

FileMarksStore::~FileMarksStore()
{
    // Without this the line changes of documents would still be sent to a destroyed store.
    RemoveLineListener(this);
}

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
    // The marks ascend, so the first one inside the range is also the lowest. A range with from
    // above to finds nothing.
    for (int i = 0; i < entry->m_lines.Size(); ++i) {
        const int line = entry->m_lines.GetData(i);
        if (line >= from && line <= to) {
            return line;
        }
    }
    return -1;
}

// The reference survives later additions, because the vector holds pointers and only those move
// when it grows.
FileMarks& FileMarksStore::Entry(const char* path)
{
    FileMarks* entry = Find(path);
    if (!entry) {
        m_entries.push_back(std::make_unique<FileMarks>());
        entry = m_entries.back().get();
        entry->m_path = path;
    }
    return *entry;
}

void FileMarksStore::Toggle(int line, const char* path)
{
    FileMarks& entry = Entry(path);
    // Unmarking renews the stamp as well, so either kind of toggle restarts the entry's lifetime.
    entry.m_stamp = static_cast<int64_t>(time(nullptr));
    CachedList<int>& lines = entry.m_lines;
    const int at = InsertionIndex(lines, line);
    if (at < lines.Size() && lines.GetData(at) == line) {
        lines.RemoveData(at);
    } else {
        lines.PutDataAtIndex(line, at);
    }
}

bool FileMarksStore::HasMark(const char* path, int y)
{
    FileMarks* entry = Find(path);
    if (!entry) {
        return false;
    }
    const int at = InsertionIndex(entry->m_lines, y);
    return at < entry->m_lines.Size() && entry->m_lines.GetData(at) == y;
}

// Adds the mark only when it is absent, so repeating the call changes nothing. Unlike Toggle it
// leaves the stamp alone.
void FileMarksStore::RestoreMark(const char* path, int y)
{
    CachedList<int>& lines = Entry(path).m_lines;
    const int at = InsertionIndex(lines, y);
    if (at == lines.Size() || lines.GetData(at) != y) {
        lines.PutDataAtIndex(y, at);
    }
}

void FileMarksStore::Load(const char* filename)
{
    TextFileReader reader(filename);
    if (!reader.IsOpen()) {
        return;
    }
    reader.SetSeparators(" ");
    while (reader.ReadLine()) {
        const char* path = reader.GetNextToken();
        // A line too long for the reader is dropped whole, since its last number could be cut
        // short and mark the wrong line.
        if (!path || reader.LineWasCut()) {
            continue;
        }
        auto entry = std::make_unique<FileMarks>();
        entry->m_path = Unquoted(path);
        if (entry->m_path.empty()) {
            continue;
        }
        if (const char* stamp = reader.GetNextToken()) {
            entry->m_stamp = strtoll(stamp, nullptr, 10);
        }
        // A file edited by hand may list marks in any order, twice, or below the first line;
        // the store keeps them ascending and each once, as the look-ups expect.
        CachedList<int>& lines = entry->m_lines;
        while (const char* token = reader.GetNextToken()) {
            const int line = ParseDecimal(token);
            const int at = InsertionIndex(lines, line);
            // The marks 9 3 9 are stored as 3, 9: the 3 goes in at index 0, and the second 9 is
            // found already there.
            if (line >= 0 && (at == lines.Size() || lines.GetData(at) != line)) {
                lines.PutDataAtIndex(line, at);
            }
        }
        m_entries.push_back(std::move(entry));
    }
}

void FileMarksStore::Save(const char* filename) const
{
    SafeFileWriter writer(filename);
    if (!writer.IsOpen()) {
        ReleaseAssert(false, "Couldn't create %s", filename);
        return;
    }
    const int64_t now = static_cast<int64_t>(time(nullptr));
    // Paths that cannot be stored are gathered during the loop and reported together once the file
    // is done.
    ProblemList leftOut;
    for (const auto& entry : m_entries) {
        // Compared this way round, a stamp edited far into the past cannot overflow.
        if (entry->m_stamp <= now - kFileMarksLifetimeSeconds) {
            continue;
        }
        // "#" starts a comment and a double quote ends a quoted path.
        if (!IsStorablePath(entry->m_path, "#\"")) {
            NoteLeftOutPath(leftOut, entry->m_path, filename);
            continue;
        }
        std::string text = WrittenPath(entry->m_path);
        char number[32];
        // The stamp brings the space that ends the path and one that ends itself. Marks 3 and 9 of
        // a.txt stamped 100 give the line "a.txt 100 3 9 ".
        snprintf(number, sizeof number, " %" PRId64 " ", entry->m_stamp);
        text += number;
        for (int i = 0; i < entry->m_lines.Size(); ++i) {
            snprintf(number, sizeof number, "%d ", entry->m_lines.GetData(i));
            text += number;
        }
        text += '\n';
        writer.Write(text.data(), text.size());
    }
    if (!writer.Commit()) {
        ReleaseAssert(false, "Couldn't create %s", filename);
    }
    leftOut.Warn();
}

void FileMarksStore::LinesJoined(const char* path, int y)
{
    FileMarks* entry = Find(path);
    if (!entry) {
        return;
    }
    CachedList<int>& lines = entry->m_lines;
    // Walking from the end lets a mark be removed without the loop skipping its neighbour. With y
    // 5, the marks 4, 5, 6, 8 become 4, 5, 7: the old 5 goes and the 6 takes its place, so no
    // duplicate arises.
    for (int i = lines.Size() - 1; i >= 0; --i) {
        int& line = lines.GetItem(i)->m_data;
        if (line == y) {
            lines.RemoveData(i);
        } else if (line > y) {
            --line;
        }
    }
}

void FileMarksStore::LineInserted(const char* path, int y)
{
    FileMarks* entry = Find(path);
    if (!entry) {
        return;
    }
    for (int i = 0; i < entry->m_lines.Size(); ++i) {
        int& line = entry->m_lines.GetItem(i)->m_data;
        // The mark on y itself moves too: with y 5, the marks 4, 5, 6 become 4, 6, 7. All marks
        // from y on shift alike, so the order holds.
        if (line >= y) {
            ++line;
        }
    }
}
