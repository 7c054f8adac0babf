/*
 * Builds and tears down a document's list of lines and answers questions about its text, words and
 * state against the disk. Word lookups step by whole characters, and GetWordAt combines the two
 * word ends. Whether the text is modified comes from comparing undo positions; the disk answers
 * compare the watcher's stamp with the document's own.
 */
#include "document/document.h"

#include "document/file_load.h"
#include "lib/string_utils.h"
#include "system/file_update_watcher.h"

#include <algorithm>

Document::Document(DocView* view)
    : m_view(view)
{
    PutData(DocumentLine());
}

Document::~Document()
{
    ReleaseAllLines();
    m_undoRecords.EmptyAndDelete();
    if (m_watching) {
        g_fileUpdateWatcher.EndWatch(m_path.m_fullPath.c_str());
    }
}

// Leaves no line at all, so a caller that goes on using the document must put one back, as
// ClearTextNoUndo does.
void Document::ReleaseAllLines()
{
    for (int y = 0; y < Size(); ++y) {
        LineAt(y).Release();
    }
    Empty();
    m_textBytes = 0;
}

long long Document::GetSizeOnDisk() const
{
    // Endings stand only between lines: three lines holding 10 bytes of text make 14 bytes with
    // Dos endings and 12 with Unix.
    const long long endings = Size() > 1 ? Size() - 1 : 0;
    return m_textBytes + endings * (m_lineEnding == Dos ? 2 : 1);
}

std::string_view Document::GetLine(int y)
{
    Node* node = GetItem(y);
    return node ? node->m_data.Text() : std::string_view();
}

std::string Document::GetText(int x1, int y1, int x2, int y2)
{
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || y1 >= Size() || y2 >= Size()) {
        return std::string();
    }
    // Positions beyond a line's end are taken as its end.
    auto from = [](std::string_view line, int x) {
        return line.substr(std::min(static_cast<size_t>(x), line.size()));
    };
    auto upTo = [](std::string_view line, int x) {
        return line.substr(0, std::min(static_cast<size_t>(x), line.size()));
    };
    if (y1 == y2) {
        const std::string_view line = GetLine(y1);
        return x2 > x1 ? std::string(upTo(from(line, x1), x2 - x1)) : std::string();
    }
    std::string text(from(GetLine(y1), x1));
    for (int y = y1 + 1; y < y2; ++y) {
        text += GetLine(y);
    }
    text += upTo(GetLine(y2), x2);
    return text;
}

// In "ab cd", index 4 gives 3. A character outside a word gives its own start, and an index
// outside the line -1.
int Document::GetWordStart(int x, int y)
{
    if (x < 0 || static_cast<size_t>(x) >= GetLine(y).size()) {
        return -1;
    }
    x = CharStartX(x, y);
    while (x > 0 && GetCharKind(x, y) == CharKind::Word &&
           GetCharKind(PrevCharX(x, y), y) == CharKind::Word) {
        x = PrevCharX(x, y);
    }
    return x;
}

// The end is exclusive: in "ab cd", index 0 gives 2. Outside a word it equals GetWordStart's
// answer, an empty range.
int Document::GetWordEnd(int x, int y)
{
    const int length = static_cast<int>(GetLine(y).size());
    if (x < 0 || x >= length) {
        return -1;
    }
    x = CharStartX(x, y);
    if (GetCharKind(x, y) != CharKind::Word) {
        return x;
    }
    while (x < length && GetCharKind(x, y) == CharKind::Word) {
        x = NextCharX(x, y);
    }
    return x;
}

std::string Document::GetWordAt(int x, int y)
{
    const int start = GetWordStart(x, y);
    const int end = GetWordEnd(x, y);
    if (start < 0 || end < 0 || GetCharKind(CharStartX(x, y), y) != CharKind::Word) {
        return std::string();
    }
    return std::string(GetLine(y).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

bool Document::IsModified() const
{
    // Undoing or redoing back to the saved index makes the document unmodified again.
    return m_savedUndoIndex == -2 || m_savedUndoIndex != m_undoIndex;
}

bool Document::IsChangedOnDisk()
{
    // Until the watcher has read the file, nothing is known to have changed.
    return g_fileUpdateWatcher.GetStamp(m_path.m_fullPath.c_str()).DiffersFrom(m_diskStamp);
}

bool Document::IsDeletedOnDisk()
{
    const FileStamp onDisk = g_fileUpdateWatcher.GetStamp(m_path.m_fullPath.c_str());
    // The last test keeps a document that had no file from counting as deleted.
    return onDisk.m_known && !onDisk.m_exists && m_diskStamp.m_exists;
}
