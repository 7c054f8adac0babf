#include "editor/tab_columns.h"

#include "lib/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

int NextTabStop(int column, int tabSize)
{
    // A column already on a stop moves a whole tab on: with tabs of 4, column 5 gives 8 and column
    // 8 gives 12. tabSize must not be 0.
    return (column / tabSize + 1) * tabSize;
}

// The first byte above 127 in [at, end), or end; eight bytes at a time.
const char* FindHighByte(const char* at, const char* end)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    while (end - at >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof(word));
        // The mask is the same in every byte, so byte order doesn't matter. A word with a high
        // byte is left to the loop below, which finds the exact position.
        if ((word & kHighBits) != 0) {
            break;
        }
        at += 8;
    }
    while (at < end && (static_cast<unsigned char>(*at) & 0x80) == 0) {
        ++at;
    }
    return at;
}

// The columns of one UTF-8 character; an invalid byte takes one.
int ColumnsOf(const Utf8Char& character)
{
    return character.valid ? CharColumns(character.codePoint) : 1;
}

// The columns of a tab-free stretch.
int StretchColumns(const char* at, const char* end, bool utf8)
{
    if (!utf8) {
        return static_cast<int>(end - at);
    }
    int columns = 0;
    while (at < end) {
        const char* const high = FindHighByte(at, end);
        columns += static_cast<int>(high - at);
        if (high == end) {
            break;
        }
        const Utf8Char character = DecodeUtf8(high, static_cast<size_t>(end - high));
        columns += ColumnsOf(character);
        at = high + character.length;
    }
    return columns;
}

// Where to stop looking for the next tab when `columns` more columns are wanted from `at`: a
// little past as many bytes, and never inside a UTF-8 sequence.
const char* SearchEnd(const char* at, const char* end, int columns, bool utf8)
{
    constexpr size_t kLeast = 256;
    const size_t wanted = std::max(static_cast<size_t>(std::max(columns, 0)) + 1, kLeast);
    const char* limit = static_cast<size_t>(end - at) <= wanted ? end : at + wanted;
    while (utf8 && limit < end && (static_cast<unsigned char>(*limit) & 0xC0) == 0x80) {
        ++limit;
    }
    return limit;
}

}  // namespace

int ColumnAfter(std::string_view text, int startColumn, int tabSize, Document::Encoding encoding)
{
    const bool utf8 = encoding == Document::Encoding::Utf8;
    const char* at = text.data();
    const char* const end = at + text.size();
    int column = startColumn;
    while (at < end) {
        // Bytes can be searched even in UTF-8: every byte of a longer sequence is above 127, so
        // none can look like a tab.
        const void* tab = memchr(at, '\t', static_cast<size_t>(end - at));
        if (!tab) {
            column += StretchColumns(at, end, utf8);
            break;
        }
        const char* const tabAt = static_cast<const char*>(tab);
        column = NextTabStop(column + StretchColumns(at, tabAt, utf8), tabSize);
        at = tabAt + 1;
    }
    return column;
}

int ScreenColumnOfIndex(std::string_view line, int index, int tabSize, Document::Encoding encoding)
{
    const int length = static_cast<int>(line.size());
    size_t walked = static_cast<size_t>(std::clamp(index, 0, length));
    if (encoding == Document::Encoding::Utf8 && walked < line.size() &&
        (static_cast<unsigned char>(line[walked]) & 0xC0) == 0x80) {
        // Inside a sequence: the column of the character it belongs to.
        for (size_t back = 1; back <= 3 && back <= walked; ++back) {
            // A UTF-8 character has at most four bytes, so its first is at most three back. It
            // counts only if it reaches beyond `walked`; a stray continuation byte after a
            // complete character keeps its own column.
            const size_t start = walked - back;
            const Utf8Char character = DecodeUtf8(line.data() + start, line.size() - start);
            if (character.valid && start + static_cast<size_t>(character.length) > walked) {
                walked = start;
                break;
            }
        }
    }
    const int column = ColumnAfter(line.substr(0, walked), 0, tabSize, encoding);
    // With tabs of 4, "a\tb" is 5 columns wide, so index 5, two past its end, gives column 7.
    return index > length ? column + (index - length) : column;
}

int IndexAtScreenColumn(std::string_view line, int column, int tabSize, Document::Encoding encoding,
                        int* startColumn)
{
    const bool utf8 = encoding == Document::Encoding::Utf8;
    column = std::max(column, 0);
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* at = begin;
    int atColumn = 0;  // the column where `at` starts
    while (at < end) {
        // The next tab is looked for only as far as the column could be reached, so a column
        // near the start of a line of megabytes costs only the bytes before it. The search
        // goes on in further steps when wide or combining characters take fewer columns.
        const char* const searchEnd = SearchEnd(at, end, column - atColumn, utf8);
        const void* tab = memchr(at, '\t', static_cast<size_t>(searchEnd - at));
        const char* const runEnd = tab ? static_cast<const char*>(tab) : searchEnd;
        // Single-byte stretches are jumped whole; a UTF-8 character is stepped over.
        while (at < runEnd) {
            const char* const high = utf8 ? FindHighByte(at, runEnd) : runEnd;
            const int plainColumns = static_cast<int>(high - at);
            if (column < atColumn + plainColumns) {
                *startColumn = column;
                return static_cast<int>(at - begin) + (column - atColumn);
            }
            atColumn += plainColumns;
            at = high;
            if (at == runEnd) {
                break;
            }
            const Utf8Char character = DecodeUtf8(at, static_cast<size_t>(runEnd - at));
            const int columns = ColumnsOf(character);
            if (column < atColumn + columns) {
                *startColumn = atColumn;
                return static_cast<int>(at - begin);
            }
            atColumn += columns;
            at += character.length;
        }
        if (!tab) {
            if (runEnd == end) {
                break;
            }
            continue;
        }
        const int tabEnd = NextTabStop(atColumn, tabSize);
        if (column < tabEnd) {
            *startColumn = atColumn;
            return static_cast<int>(runEnd - begin);
        }
        atColumn = tabEnd;
        at = runEnd + 1;
    }
    *startColumn = column;
    return static_cast<int>(line.size()) + (column - atColumn);
}
