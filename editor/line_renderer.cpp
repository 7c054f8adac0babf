/*
 * Draws one line of text at a time within a horizontal clip. A window of the line is copied into a
 * NUL-terminated buffer with tabs turned into spaces, and that buffer is walked for tokens.
 * DrawLine keeps a fixed order: Expand fills the buffer, ApplyHiddenText accounts for the text
 * before it, the marks are drawn, then ColourWindow paints the text. Expand leaves the window's
 * start, length and column map in members that the later steps read, so it has to run first. The
 * caller's LineColourState goes through these steps and carries open comments and strings on to
 * the next line.
 */
#include "editor/line_renderer.h"

#include "editor/highlighter_language.h"
#include "editor/tab_columns.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <algorithm>
#include <cstring>

namespace {

// Rounds towards negative infinity, where C++ division rounds towards zero. For -5 over 8 the
// quotient is 0 with remainder -5, the signs differ, and the result is -1. `b` must not be zero.
int FloorDivide(int a, int b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Negating twice turns the floor into a ceiling: 13 over 8 becomes FloorDivide(-13, 8) = -2, hence
// 2.
int CeilDivide(int a, int b)
{
    return -FloorDivide(-a, b);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

LineRenderer::LineRenderer()
{
    // Enough for the lead-in and a wide window without growing.
    m_expanded.resize(kLeadInColumns + kTrailingContextColumns + 1024);
    m_expanded[0] = '\0';
}

void LineRenderer::SetSettings(const LineDrawSettings& settings)
{
    m_settings = settings;
    // The character width and the tab size are both used as divisors, so a zero from the caller
    // must not get through.
    m_settings.m_charWidth = std::max(m_settings.m_charWidth, 1);
    m_settings.m_tabSize = std::max(m_settings.m_tabSize, 1);
}

int LineRenderer::DrawLine(std::string_view line, int x, int y, LineColourState& state,
                           bool carryState)
{
    const int charWidth = m_settings.m_charWidth;
    const int length = static_cast<int>(line.size());
    // A column counts as visible when a part of it lies in the clip, hence the floor on the left
    // and the ceiling on the right. With x = -20, 8-pixel columns and a clip from 0 to 100, 20 / 8
    // gives first column 2 and 120 / 8 gives end column 15.
    m_firstVisibleColumn = std::max(0, FloorDivide(m_settings.m_clipLeft - x, charWidth));
    m_endVisibleColumn = std::max(0, CeilDivide(m_settings.m_clipRight - x, charWidth));

    const int rawEnd = Expand(line, std::max(0, m_firstVisibleColumn - kLeadInColumns),
                              m_endVisibleColumn + kTrailingContextColumns);
    // Text before the window is not walked token by token, so its net effect must be in `state`
    // before ColourWindow picks its first colour.
    if (m_settings.m_language && m_expandedStartIndex > 0) {
        ApplyHiddenText(line.substr(0, static_cast<size_t>(m_expandedStartIndex)), state, true);
    }
    const Document::Encoding encoding = m_settings.m_encoding;
    // The window's columns are already known, so only the text after it is scanned, starting at
    // the column where the window ends because later tab stops depend on it. If the window starts
    // at the end of the line it holds no text, and the whole line is measured instead.
    const int widthInColumns =
        !m_settings.m_measureWidth ? 0
        : m_expandedStartIndex >= length
            ? ScreenWidthOfLine(line, m_settings.m_tabSize, encoding)
            : ColumnAfter(line.substr(static_cast<size_t>(rawEnd)),
                          m_expandedStart + ColumnAt(m_expandedLength), m_settings.m_tabSize,
                          encoding);

    if (m_settings.m_showTabs) {
        DrawTabMarks(line, x, y);
    }
    if (m_settings.m_showTrailingSpace) {
        DrawTrailingSpaceMarks(line, x, y);
    }
    const int stop = ColourWindow(x, y, state);
    // A stop of -1 means a line comment took the rest, so nothing after it can change the state.
    // Otherwise text is left over when the walk ended inside the buffer or the raw line goes on
    // past the window.
    const bool cutShort = stop >= 0 && (stop < m_expandedLength || rawEnd < length);
    if (carryState && cutShort && m_settings.m_language) {
        int startColumn = 0;
        // `stop` is a buffer position but the scan needs a raw index, and expanded tabs make the
        // two differ; the screen column links them. In a line of a tab and "ab" with tab size 4,
        // buffer position 5 is column 5, which is raw index 2.
        const int restIndex =
            std::min(IndexAtScreenColumn(line, m_expandedStart + ColumnAt(stop),
                                         m_settings.m_tabSize, encoding, &startColumn),
                     length);
        ApplyHiddenText(line.substr(static_cast<size_t>(restIndex)), state, false);
    }
    return widthInColumns * charWidth;
}

int LineRenderer::Expand(std::string_view line, int from, int to)
{
    const int tabSize = m_settings.m_tabSize;
    const bool utf8 = m_settings.m_encoding == Document::Encoding::Utf8;
    const int length = static_cast<int>(line.size());
    int column = 0;
    int index = IndexAtScreenColumn(line, from, tabSize, m_settings.m_encoding, &column);
    m_expandedStart = column;
    // For a line that ends before `from` this is the line's length; the loop below then writes
    // nothing and the window is empty.
    m_expandedStartIndex = std::min(index, length);
    m_oneColumnPerByte = true;
    // A tab that crosses `to` is expanded whole.
    const size_t needed = static_cast<size_t>(std::max(to - column, 0) + tabSize + 1);
    if (m_expanded.size() < needed) {
        m_expanded.resize(needed);
    }
    char* out = m_expanded.data();
    int written = 0;
    for (; index < length && column < to; ++index) {
        const char c = line[static_cast<size_t>(index)];
        if (c == '\t') {
            // The next stop is strictly after `column`, so a tab takes at least one column: with
            // tab size 4, column 5 goes to 8 and column 8 goes to 12.
            const int next = (column / tabSize + 1) * tabSize;
            memset(out + written, ' ', static_cast<size_t>(next - column));
            written += next - column;
            column = next;
        } else if (utf8 && (static_cast<unsigned char>(c) & 0x80) != 0) {
            // Everything written so far is one column a byte. Its length is stored here because
            // ExpandByCharacter takes up the buffer from m_expandedLength.
            m_expandedLength = written;
            return ExpandByCharacter(line, index, column, to);
        } else {
            out[written++] = c;
            ++column;
        }
    }
    out[written] = '\0';
    m_expandedLength = written;
    return std::min(index, length);
}

int LineRenderer::ExpandByCharacter(std::string_view line, int index, int column, int to)
{
    const int tabSize = m_settings.m_tabSize;
    const int length = static_cast<int>(line.size());
    int written = m_expandedLength;
    m_oneColumnPerByte = false;
    m_columns.resize(std::max(m_columns.size(), m_expanded.size()));
    // The bytes Expand wrote are one column each, so their columns equal their positions.
    for (int i = 0; i < written; ++i) {
        m_columns[static_cast<size_t>(i)] = i;
    }
    // The size Expand chose counts columns, but a character can take more bytes than columns, so
    // room is checked again for each one. One extra entry is kept for the closing NUL and its
    // column, and m_columns never falls behind m_expanded. Growing can move the storage, so the
    // code below indexes the vectors and holds no pointer into them.
    const auto reserve = [&](int bytes) {
        const size_t needed = static_cast<size_t>(written + bytes + 1);
        if (m_expanded.size() < needed) {
            m_expanded.resize(std::max(needed, m_expanded.size() * 2));
        }
        if (m_columns.size() < m_expanded.size()) {
            m_columns.resize(m_expanded.size());
        }
    };
    while (index < length && column < to) {
        const char c = line[static_cast<size_t>(index)];
        if (c == '\t') {
            const int next = (column / tabSize + 1) * tabSize;
            reserve(next - column);
            for (; column < next; ++column) {
                m_columns[static_cast<size_t>(written)] = column - m_expandedStart;
                m_expanded[static_cast<size_t>(written++)] = ' ';
            }
            ++index;
            continue;
        }
        const Utf8Char character =
            DecodeUtf8(line.data() + index, static_cast<size_t>(length - index));
        reserve(character.length);
        // Every byte of a character carries the column where the character starts. For "a", a
        // two-byte narrow character and a three-byte wide one, the map reads 0, 1, 1, 2, 2, 2,
        // with 4 as the closing entry.
        for (int i = 0; i < character.length; ++i) {
            m_columns[static_cast<size_t>(written)] = column - m_expandedStart;
            m_expanded[static_cast<size_t>(written++)] = line[static_cast<size_t>(index + i)];
        }
        column += character.valid ? CharColumns(character.codePoint) : 1;
        index += character.length;
    }
    // The end position needs a column as well: DrawLine measures on from it, and ColourWindow
    // places the pen there after the last character.
    m_columns[static_cast<size_t>(written)] = column - m_expandedStart;
    m_expanded[static_cast<size_t>(written)] = '\0';
    m_expandedLength = written;
    return std::min(index, length);
}

// `position` must be below m_expandedLength; the look at the byte after it then reaches the
// closing NUL at the furthest.
int LineRenderer::NextPosition(int position) const
{
    if (m_oneColumnPerByte) {
        return position + 1;
    }
    const char* const text = m_expanded.data();
    // An ASCII character with no mark after it is one byte.
    if ((static_cast<unsigned char>(text[position]) & 0x80) == 0 &&
        (static_cast<unsigned char>(text[position + 1]) & 0x80) == 0) {
        return position + 1;
    }
    return NextCharIndex(std::string_view(text, static_cast<size_t>(m_expandedLength)), position);
}

// Searches the raw line, since in the buffer an expanded tab looks like ordinary spaces. The
// window's start serves as the starting point because its index and column are both known.
void LineRenderer::DrawTabMarks(std::string_view line, int x, int y) const
{
    const int charWidth = m_settings.m_charWidth;
    const int tabSize = m_settings.m_tabSize;
    const int markY = y + m_settings.m_lineHeight / 2 + 1;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* at = begin + m_expandedStartIndex;
    int column = m_expandedStart;
    while (at < end) {
        const void* found = memchr(at, '\t', static_cast<size_t>(end - at));
        if (!found) {
            return;
        }
        const char* const tab = static_cast<const char*>(found);
        column = ColumnAfter(std::string_view(at, static_cast<size_t>(tab - at)), column, tabSize,
                             m_settings.m_encoding);
        const int left = x + column * charWidth;
        // Columns only grow along the line, so the first tab beyond the right edge ends the
        // search.
        if (left >= m_settings.m_clipRight) {
            return;
        }
        // The distance to the next stop: a tab at column 5 with tab size 4 is 4 - 1 = 3 columns
        // wide.
        const int width = tabSize - column % tabSize;
        if (left + width * charWidth > m_settings.m_clipLeft) {
            DrawHLine(left, markY, width * charWidth, m_settings.m_marker);
        }
        column += width;
        at = tab + 1;
    }
}

// A square in the last cell of each trailing space or tab. Only the run's stretch from the first
// visible column on is walked.
void LineRenderer::DrawTrailingSpaceMarks(std::string_view line, int x, int y) const
{
    if (line.empty() || !IsBlank(line.back())) {
        return;
    }
    const int charWidth = m_settings.m_charWidth;
    const int tabSize = m_settings.m_tabSize;
    int visibleStartColumn = 0;
    const size_t visibleStart = static_cast<size_t>(IndexAtScreenColumn(
        line, m_firstVisibleColumn, tabSize, m_settings.m_encoding, &visibleStartColumn));
    // When the line ends left of the view, visibleStart is not below the line's size, so the run
    // stays empty and no mark is drawn.
    size_t first = line.size();
    while (first > visibleStart && IsBlank(line[first - 1])) {
        --first;
    }
    int column = ScreenColumnOfIndex(line, static_cast<int>(first), tabSize, m_settings.m_encoding);
    const int markY = y + m_settings.m_lineHeight / 2;
    for (size_t i = first; i < line.size(); ++i) {
        const int end = line[i] == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
        // Centres the 3-pixel square in the cell that ends at `end`: with x = 0 and 8-pixel
        // columns, a space in column 4 has end 5 and its mark starts at 40 - 4 - 2 = 34.
        const int markX = x + end * charWidth - charWidth / 2 - 2;
        if (markX >= m_settings.m_clipRight) {
            return;
        }
        if (markX + 3 > m_settings.m_clipLeft) {
            DrawFilledBox(markX, markY, 3, 3, m_settings.m_marker);
        }
        column = end;
    }
}

int LineRenderer::ColourWindow(int x, int y, LineColourState& state) const
{
    const HighlighterLanguage* language = m_settings.m_language;
    const int charWidth = m_settings.m_charWidth;
    const char* const text = m_expanded.data();
    const TextEncoding encoding = m_settings.m_encoding == Document::Encoding::Utf8
                                      ? TextEncoding::Utf8
                                      : TextEncoding::Windows1252;
    int position = 0;
    int pen = x + m_expandedStart * charWidth;
    int runStart = 0;
    int runLength = 0;
    int runPen = 0;
    // Uses the colour in force at the moment of the call, so a run has to be drawn before
    // state.m_colour changes.
    const auto drawRun = [&] {
        if (runLength > 0) {
            SetTextColour(state.m_colour);
            g_mainFont.DrawTextN(static_cast<float>(runPen), static_cast<float>(y), text + runStart,
                                 runLength, encoding);
            runLength = 0;
        }
    };

    while (position < m_expandedLength && pen < m_settings.m_clipRight) {
        const HighlighterToken* token = language ? language->MatchToken(text, position) : nullptr;
        // Inside a block comment only its end marker counts, and inside a multi-line string only
        // the delimiter. Any other token there is treated as plain characters and keeps the colour
        // in force.
        if (token && state.m_inComment && token->m_kind != HighlighterToken::BlockCommentEnd) {
            token = nullptr;
        }
        if (token && state.m_inString && token->m_kind != HighlighterToken::MultilineString) {
            token = nullptr;
        }
        if (!token) {
            // Characters wholly left of the clip are passed over, not drawn.
            const int next = NextPosition(position);
            const int nextPen = x + (m_expandedStart + ColumnAt(next)) * charWidth;
            if (nextPen > m_settings.m_clipLeft) {
                // The length counts bytes and is tested before a character is added, so no
                // character is split between runs: 39 bytes and a three-byte character make a run
                // of 42.
                if (runLength >= kRunLength) {
                    drawRun();
                }
                if (runLength == 0) {
                    runStart = position;
                    runPen = pen;
                }
                runLength += next - position;
            }
            position = next;
            pen = nextPen;
            continue;
        }

        drawRun();
        const int end = std::min(position + token->m_length, m_expandedLength);
        switch (token->m_kind) {
        case HighlighterToken::LineComment:
            // The comment takes the whole window, and DrawSpan trims it to the clip. The colour
            // goes back to normal because a line comment does not reach the next line.
            DrawSpan(position, m_expandedLength, x, y, m_settings.m_comment);
            state.m_colour = m_settings.m_normal;
            return -1;
        case HighlighterToken::BlockCommentStart:
            state.m_colour = m_settings.m_comment;
            DrawSpan(position, end, x, y, state.m_colour);
            state.m_inComment = true;
            break;
        case HighlighterToken::BlockCommentEnd:
            // Drawn before the reset, so the end marker still has the comment's colour.
            DrawSpan(position, end, x, y, state.m_colour);
            state.m_colour = m_settings.m_normal;
            state.m_inComment = false;
            break;
        case HighlighterToken::Keyword:
            DrawSpan(position, end, x, y, m_settings.m_keyword);
            state.m_colour = m_settings.m_normal;
            break;
        case HighlighterToken::Number:
            DrawSpan(position, end, x, y, m_settings.m_number);
            state.m_colour = m_settings.m_normal;
            break;
        case HighlighterToken::String:
            DrawSpan(position, end, x, y, m_settings.m_string);
            state.m_colour = m_settings.m_normal;
            break;
        case HighlighterToken::MultilineString:
            // The colour is set before the opening delimiter is drawn and reset after the closing
            // one, so both appear in the string colour.
            if (!state.m_inString) {
                state.m_colour = m_settings.m_string;
            }
            DrawSpan(position, end, x, y, state.m_colour);
            if (state.m_inString) {
                state.m_colour = m_settings.m_normal;
            }
            state.m_inString = !state.m_inString;
            break;
        }
        // The pen is worked out afresh from the column map, since a token's byte length need not
        // equal its width.
        pen = x + (m_expandedStart + ColumnAt(end)) * charWidth;
        position = end;
    }
    // The run is drawn in the colour its characters were gathered under, before anything the
    // hidden rest of the line does to the state.
    drawRun();
    return position;
}

// A span may start in the lead-in or run into the trailing context, so it is cut to the visible
// columns first. With the window at column 0 and first visible column 10, a token over columns 8
// to 15 is drawn from 10.
void LineRenderer::DrawSpan(int from, int to, int x, int y, const Colour& colour) const
{
    const int firstVisible = m_firstVisibleColumn - m_expandedStart;
    const int endVisible = m_endVisibleColumn - m_expandedStart;
    if (m_oneColumnPerByte) {
        from = std::max(from, firstVisible);
        to = std::min(to, endVisible);
    } else {
        // Whole characters: the first that ends past the left edge up to the first that starts
        // at the right edge.
        while (from < to && ColumnAt(NextPosition(from)) <= firstVisible) {
            from = NextPosition(from);
        }
        int end = from;
        while (end < to && ColumnAt(end) < endVisible) {
            end = NextPosition(end);
        }
        to = std::min(end, to);
    }
    if (to <= from) {
        return;
    }
    SetTextColour(colour);
    g_mainFont.DrawTextN(
        static_cast<float>(x + (m_expandedStart + ColumnAt(from)) * m_settings.m_charWidth),
        static_cast<float>(y), m_expanded.data() + from, to - from,
        m_settings.m_encoding == Document::Encoding::Utf8 ? TextEncoding::Utf8
                                                          : TextEncoding::Windows1252);
}

// Needs a language, which both calls in DrawLine check for. A comment change of 0 leaves the flag
// and the colour as they were.
void LineRenderer::ApplyHiddenText(std::string_view hidden, LineColourState& state,
                                   bool strings) const
{
    const HighlighterLanguage& language = *m_settings.m_language;
    const int change = language.BlockCommentChange(hidden);
    if (change == 1) {
        state.m_inComment = true;
        state.m_colour = m_settings.m_comment;
    } else if (change == -1) {
        state.m_inComment = false;
        state.m_colour = m_settings.m_normal;
    }
    // An even number of delimiters cancels out, so only an odd count flips the flag. The colour is
    // chosen after both flags are settled, with the comment taking precedence over the string.
    if (strings && language.TogglesString(hidden) != 0) {
        state.m_inString = !state.m_inString;
        state.m_colour = state.m_inComment  ? m_settings.m_comment
                         : state.m_inString ? m_settings.m_string
                                            : m_settings.m_normal;
    }
}
