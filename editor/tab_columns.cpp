#include "editor/tab_columns.h"

#include <algorithm>
#include <cstring>

namespace {

int NextTabStop(int column, int tabSize)
{
    return (column / tabSize + 1) * tabSize;
}

}  // namespace

int ColumnAfter(std::string_view text, int startColumn, int tabSize)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    int column = startColumn;
    while (at < end) {
        const void* tab = memchr(at, '\t', static_cast<size_t>(end - at));
        if (!tab) {
            column += static_cast<int>(end - at);
            break;
        }
        const char* const tabAt = static_cast<const char*>(tab);
        column = NextTabStop(column + static_cast<int>(tabAt - at), tabSize);
        at = tabAt + 1;
    }
    return column;
}

int ScreenColumnOfIndex(std::string_view line, int index, int tabSize)
{
    const int length = static_cast<int>(line.size());
    const size_t walked = static_cast<size_t>(std::clamp(index, 0, length));
    const int column = ColumnAfter(line.substr(0, walked), 0, tabSize);
    return index > length ? column + (index - length) : column;
}

int IndexAtScreenColumn(std::string_view line, int column, int tabSize, int* startColumn)
{
    column = std::max(column, 0);
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* at = begin;
    int atColumn = 0;  // the column where `at` starts
    while (at < end) {
        const void* tab = memchr(at, '\t', static_cast<size_t>(end - at));
        const char* const runEnd = tab ? static_cast<const char*>(tab) : end;
        const int runColumns = static_cast<int>(runEnd - at);
        if (column < atColumn + runColumns) {
            *startColumn = column;
            return static_cast<int>(at - begin) + (column - atColumn);
        }
        atColumn += runColumns;
        if (!tab) {
            break;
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
