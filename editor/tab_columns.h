#pragma once

#include <string_view>

// Screen columns of a raw line with tabs of `tabSize` columns, counted the way the Document
// counts them, but jumping over tab-free stretches with memchr: a line of megabytes without
// tabs costs one memchr, so a frame can afford them for every visible line.

// The column reached after `text` when it starts at `startColumn`.
int ColumnAfter(std::string_view text, int startColumn, int tabSize);

// The column where the character at `index` starts; an index past the end adds the excess.
int ScreenColumnOfIndex(std::string_view line, int index, int tabSize);

// The line's width in columns.
inline int ScreenWidthOfLine(std::string_view line, int tabSize)
{
    return ScreenColumnOfIndex(line, static_cast<int>(line.size()), tabSize);
}

// The index of the character whose cell holds `column` (a tab's index anywhere inside it), with
// the column where that character starts in *startColumn. Past the end: an index beyond the
// line, starting exactly at `column`. A column below 0 is taken as 0.
int IndexAtScreenColumn(std::string_view line, int column, int tabSize, int* startColumn);
