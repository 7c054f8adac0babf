#pragma once

#include "document/document.h"
#include "platform/colour.h"

#include <string_view>
#include <vector>

class HighlighterLanguage;

// What a line leaves to the next one: inside a block comment, inside a multi-line string, and
// the text colour in force.
struct LineColourState {
    bool m_inComment = false;
    bool m_inString = false;
    Colour m_colour;
};

// How the lines of one frame are drawn.
struct LineDrawSettings {
    const HighlighterLanguage* m_language = nullptr;  // none: plain text
    Document::Encoding m_encoding = Document::Encoding::Utf8;
    int m_tabSize = 4;
    bool m_showTabs = false;
    bool m_showTrailingSpace = false;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    // Pixels left of m_clipLeft are not seen; the pen stops at m_clipRight.
    int m_clipLeft = 0;
    int m_clipRight = 0;
    Colour m_normal;
    Colour m_comment;
    Colour m_keyword;
    Colour m_string;
    Colour m_number;
    Colour m_marker;  // tab and trailing-space marks
    // Off, DrawLine does not work out the line's width and returns 0: a frame that redraws only
    // a blinking cursor keeps the widths of the frame before, and a line of megabytes costs it
    // only its visible part.
    bool m_measureWidth = true;
};

// Draws document lines in the fixed-width document font with syntax colours, tab marks and
// trailing-space marks. In a UTF-8 document each character takes its columns (two for a wide
// one, none for a combining mark, one for an invalid byte); in Windows-1252 each byte takes one.
// Only the columns that can show are expanded and coloured, plus a lead-in of kLeadInColumns
// before them so that a token starting a little left of the view is coloured as a whole; a line
// of any length thus costs a bounded amount of drawing. What lies before the lead-in and after
// the view still counts for the comment and string state, through the language's scans.
class LineRenderer
{
public:
    static constexpr int kLeadInColumns = 4096;
    // Columns expanded beyond the right edge, so that a token cut by the edge is still
    // recognised by what follows it.
    static constexpr int kTrailingContextColumns = 256;
    // Plain characters are drawn in runs of at most this many.
    static constexpr int kRunLength = 40;

    LineRenderer();

    void SetSettings(const LineDrawSettings& settings);
    // Draws `line` with the left edge of its column 0 at x and its top at y, and returns its
    // width in pixels. `state` comes in as the line before left it and goes out as this line
    // leaves it; the state after a line cut by the right edge is only worked out when
    // `carryState` is set, since that costs a scan of the hidden rest.
    int DrawLine(std::string_view line, int x, int y, LineColourState& state, bool carryState);

private:
    // Tabs become spaces up to the next tab stop; the window runs from column `from` (moved back
    // to the start of a tab or wide character that covers it) up to `to`. Returns the raw index
    // after the window.
    int Expand(std::string_view line, int from, int to);
    // Goes on with Expand from a UTF-8 character that takes other than one column a byte: from
    // here on each buffer position's column is kept in m_columns.
    int ExpandByCharacter(std::string_view line, int index, int column, int to);
    // The column of buffer position `position`, from m_expandedStart.
    int ColumnAt(int position) const
    {
        return m_oneColumnPerByte ? position : m_columns[static_cast<size_t>(position)];
    }
    // The buffer position after the character at `position` (with its combining marks).
    int NextPosition(int position) const;
    void DrawTabMarks(std::string_view line, int x, int y) const;
    void DrawTrailingSpaceMarks(std::string_view line, int x, int y) const;
    // Colours the expanded window; returns the buffer position where the walk stopped, or -1
    // when a line comment ended the line.
    int ColourWindow(int x, int y, LineColourState& state) const;
    // Buffer positions [from, to) in a colour, less what lies outside the clip.
    void DrawSpan(int from, int to, int x, int y, const Colour& colour) const;
    // Applies what a hidden stretch of the line does to the comment state (and, with
    // `strings`, to the multi-line string state).
    void ApplyHiddenText(std::string_view hidden, LineColourState& state, bool strings) const;

    LineDrawSettings m_settings;
    std::vector<char> m_expanded;  // NUL-terminated: the language's matcher reads to the NUL
    int m_expandedLength = 0;
    int m_expandedStart = 0;  // the column of m_expanded[0]
    int m_expandedStartIndex = 0;  // the raw index of m_expanded[0]
    // Whether every buffer position is one column (ASCII, or any Windows-1252 text); otherwise
    // m_columns holds the column of each position, from m_expandedStart, up to and with the end.
    bool m_oneColumnPerByte = true;
    std::vector<int> m_columns;
    int m_firstVisibleColumn = 0;
    int m_endVisibleColumn = 0;  // one past the last column that can show
};
