// The cursor, the selection and positions measured in screen columns.

#include "document/document.h"

#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "lib/word_chars.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// One character of a line: where the next one starts and the columns it takes, a tab aside.
struct CharStep {
    // Byte index of the next character in the line, not a distance from this one.
    int next;
    int columns;
    bool tab;
};

// Index must lie inside the line, as its byte is read without a check. Outside UTF-8 each byte is
// one character of one column. In UTF-8 a sequence that does not decode still takes one column, so
// broken text stays visible to the column count.
CharStep StepAt(std::string_view line, int index, bool utf8)
{
    const auto lead = static_cast<unsigned char>(line[static_cast<size_t>(index)]);
    if (!utf8) {
        return {index + 1, 1, lead == '\t'};
    }
    const int next = NextCharIndex(line, index);
    if (lead < 0x80) {
        return {next, 1, lead == '\t'};
    }
    const Utf8Char c = DecodeUtf8(line.data() + index, line.size() - static_cast<size_t>(index));
    return {next, c.valid ? CharColumns(c.codePoint) : 1, false};
}

}  // namespace

// Walks the line from its start, since tabs and wide characters make a column depend on what
// precedes it. With tabSize 4 and the line "a", tab, "b", x = 2 gives column 4: one for "a", then
// the tab moves on to (1 / 4 + 1) * 4. tabSize is a divisor and must not be zero.
int Document::GetScreenColumn(int x, int y, int tabSize)
{
    const std::string_view line = GetLine(y);
    const int length = static_cast<int>(line.size());
    const int walked = std::clamp(x, 0, length);
    const bool utf8 = m_encoding == Encoding::Utf8;
    int column = 0;
    for (int i = 0; i < walked;) {
        const CharStep step = StepAt(line, i, utf8);
        column = step.tab ? (column / tabSize + 1) * tabSize : column + step.columns;
        i = step.next;
    }
    // Positions past the end count one column each, which column mode needs for a cursor beyond
    // the text.
    return x > length ? column + (x - length) : column;
}

// Reverse of GetScreenColumn. A column inside a tab or wide character gives that character's
// index, and tabRemainder tells how many columns into it the column lies. With tabSize 4 and "a",
// tab, "b", column 2 gives index 1 and remainder 1.
int Document::GetIndexForScreenColumn(int s, int y, int tabSize, int* tabRemainder)
{
    y = std::clamp(y, 0, std::max(GetNumLines() - 1, 0));
    s = std::max(s, 0);
    const std::string_view line = GetLine(y);
    const int length = static_cast<int>(line.size());
    const bool utf8 = m_encoding == Encoding::Utf8;
    int remainder = 0;
    int p = 0;
    int answer = -1;
    for (int i = 0; i < length;) {
        const CharStep step = StepAt(line, i, utf8);
        const int end = step.tab ? (p / tabSize + 1) * tabSize : p + step.columns;
        // Columns are met in order, so s is at least p here; a zero-width character at the
        // start of a line still owns its column.
        if (s < std::max(end, p + 1)) {
            answer = i;
            remainder = s - p;
            break;
        }
        p = end;
        i = step.next;
    }
    // No character covers the column, so the index goes on past the end: "ab" and column 5 give 2
    // + (5 - 2) = 5. Callers that read the line must limit the result to its length.
    if (answer < 0) {
        remainder = 0;
        answer = length + (s - p);
    }
    if (tabRemainder) {
        *tabRemainder = remainder;
    }
    return answer;
}

char Document::GetCharAt(int x, int y)
{
    const std::string_view line = GetLine(y);
    return x >= 0 && static_cast<size_t>(x) < line.size() ? line[static_cast<size_t>(x)] : '\0';
}

// Past the end, or outside UTF-8, a step is one position, so the result can exceed the line's
// length. Inside a UTF-8 line CharStartX aligns x first, so a start in the middle of a character
// still leads to the next one.
int Document::NextCharX(int x, int y)
{
    const std::string_view line = GetLine(y);
    if (x < 0 || x >= static_cast<int>(line.size()) || m_encoding != Encoding::Utf8) {
        return std::max(x + 1, 0);
    }
    return NextCharIndex(line, CharStartX(x, y));
}

int Document::PrevCharX(int x, int y)
{
    const std::string_view line = GetLine(y);
    if (x <= 0 || x > static_cast<int>(line.size()) || m_encoding != Encoding::Utf8) {
        return std::max(x - 1, 0);
    }
    return PrevCharIndex(line, x);
}

// Positions outside the line come back unchanged, which keeps columns past the end usable.
int Document::CharStartX(int x, int y)
{
    const std::string_view line = GetLine(y);
    if (m_encoding != Encoding::Utf8 || x <= 0 || x >= static_cast<int>(line.size()) ||
        static_cast<unsigned char>(line[static_cast<size_t>(x)]) < 0x80) {
        return x;
    }
    // Looking back from x + 1 finds the character that contains x: for a two-byte character at 3
    // and 4, both positions give 3.
    return PrevCharIndex(line, x + 1);
}

Document::CharKind Document::GetCharKind(int x, int y)
{
    const std::string_view line = GetLine(y);
    if (x < 0 || static_cast<size_t>(x) >= line.size()) {
        return CharKind::Other;
    }
    const char c = line[static_cast<size_t>(x)];
    if (IsSpace(c)) {
        return CharKind::Space;
    }
    if (m_encoding != Encoding::Utf8 || static_cast<unsigned char>(c) < 0x80) {
        return IsWordChar(c) ? CharKind::Word : CharKind::Other;
    }
    // Decoding starts at x itself, so x has to be the character's first byte to get its real kind.
    const Utf8Char decoded =
        DecodeUtf8(line.data() + x, line.size() - static_cast<size_t>(x));
    return decoded.valid && IsWordCodePoint(decoded.codePoint) ? CharKind::Word : CharKind::Other;
}

bool Document::IsBlankLine(int y)
{
    const std::string_view line = GetLine(y);
    // An empty line is blank too: all_of is true for an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The row is settled first, because the limit for x is the length of that row.
void Document::Clamp(int* x, int* y)
{
    *y = std::clamp(*y, 0, std::max(GetNumLines() - 1, 0));
    *x = std::max(*x, 0);
    const int length = static_cast<int>(GetLine(*y).size());
    // Column mode lets the cursor stand past the end of the line. INT_MAX is the exception: it
    // means the line's end in both modes.
    if (*x > length && (!m_columnMode || *x == INT_MAX)) {
        *x = length;
    }
    *x = CharStartX(*x, *y);
}

void Document::SetCursor(int x, int y, bool extend)
{
    Clamp(&x, &y);
    // The first extending move anchors the selection where the cursor still is, so this must run
    // before m_cursorX and m_cursorY change. Later extending moves keep that anchor.
    if (extend && !m_selecting) {
        m_selectionStartX = m_cursorX;
        m_selectionStartY = m_cursorY;
    }
    m_selecting = extend;
    m_cursorX = x;
    m_cursorY = y;
    if (m_cursorX == m_selectionStartX && m_cursorY == m_selectionStartY) {
        m_selecting = false;
    }
}

// Gives the selection's ends in document order, whichever way it was dragged. On false the outputs
// are left untouched.
bool Document::GetSelectionBlock(int* x1, int* y1, int* x2, int* y2, int tabSize)
{
    if (!m_selecting || (m_cursorX == m_selectionStartX && m_cursorY == m_selectionStartY)) {
        return false;
    }
    int ax = m_selectionStartX;
    int ay = m_selectionStartY;
    int bx = m_cursorX;
    int by = m_cursorY;
    if (by < ay || (by == ay && bx < ax)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (m_columnMode) {
        const int startColumn = GetScreenColumn(ax, ay, tabSize);
        const int endColumn = GetScreenColumn(bx, by, tabSize);
        // Ordering by row can leave the left edge on the lower row. From column 8 on row 2 to
        // column 3 on row 5, the block becomes column 3 on row 2 to column 8 on row 5, each turned
        // into an index of its own row.
        if (endColumn < startColumn) {
            ax = GetIndexForScreenColumn(endColumn, ay, tabSize);
            bx = GetIndexForScreenColumn(startColumn, by, tabSize);
        }
    }
    *x1 = ax;
    *y1 = ay;
    *x2 = bx;
    *y2 = by;
    return true;
}

bool Document::HasColumnCursor() const
{
    return m_columnMode && m_selecting && m_cursorX == m_selectionStartX;
}

// Counts bytes, with one for each line break whatever the ending style. From index 1 of "abc" to
// index 1 of the next line "de" it is 3 - 1 + 1, plus 1, so 4. Column mode adds up the spans and
// counts no breaks.
int Document::GetSelectionLength(int tabSize)
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (!GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        return 0;
    }
    if (m_columnMode) {
        const int from = GetScreenColumn(x1, y1, tabSize);
        const int to = GetScreenColumn(x2, y2, tabSize);
        int length = 0;
        for (int y = y1; y <= y2; ++y) {
            int start = 0;
            int end = 0;
            int tabColumnsBefore = 0;
            if (ColumnSpan(y, from, to, tabSize, &start, &end, &tabColumnsBefore)) {
                length += end - start;
            }
        }
        return length;
    }
    if (y1 == y2) {
        return x2 - x1;
    }
    int length = static_cast<int>(GetLine(y1).size()) - x1 + 1;
    for (int y = y1 + 1; y < y2; ++y) {
        length += static_cast<int>(GetLine(y).size()) + 1;
    }
    return length + x2;
}

// Finds the part of line y between two columns, end excluded, and returns false if there is none.
// For columns 2 to 4, "abcdef" gives 2 to 4, "abc" gives 2 to 3, and "a" gives false.
bool Document::ColumnSpan(int y, int fromColumn, int toColumn, int tabSize, int* start, int* end,
                          int* tabColumnsBefore)
{
    *tabColumnsBefore = 0;
    *start = GetIndexForScreenColumn(fromColumn, y, tabSize, tabColumnsBefore);
    const int length = static_cast<int>(GetLine(y).size());
    *end = std::min(GetIndexForScreenColumn(toColumn, y, tabSize), length);
    return *start < length && *start < *end;
}
