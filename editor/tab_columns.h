#pragma once

#include "document/document.h"

#include <string_view>

// Screen columns of a raw line with tabs of `tabSize` columns, counted the way the Document
// counts them, but jumping over tab-free stretches with memchr: a line of megabytes without
// tabs costs one memchr (and, in UTF-8, one scan for bytes above 127, eight at a time), so a
// frame can afford them for every visible line. In UTF-8 a character takes CharColumns columns
// (an invalid byte one); in Windows-1252 every byte is one.

// The column reached after `text` when it starts at `startColumn`.
int ColumnAfter(std::string_view text, int startColumn, int tabSize, Document::Encoding encoding);

// The column where the character at `index` starts (an index inside a UTF-8 sequence counts as
// its start); an index past the end adds the excess.
int ScreenColumnOfIndex(std::string_view line, int index, int tabSize, Document::Encoding encoding);

// The line's width in columns.
inline int ScreenWidthOfLine(std::string_view line, int tabSize, Document::Encoding encoding)
{
    return ScreenColumnOfIndex(line, static_cast<int>(line.size()), tabSize, encoding);
}

// The index of the character whose cell holds `column` (a tab's or a wide character's index
// anywhere inside it), with the column where that character starts in *startColumn. Past the
// end: an index beyond the line, starting exactly at `column`. A column below 0 is taken as 0.
int IndexAtScreenColumn(std::string_view line, int column, int tabSize, Document::Encoding encoding,
                        int* startColumn);
