#include "editor/line_renderer.h"

#include "editor/highlighter_language.h"
#include "editor/tab_columns.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <algorithm>
#include <cstring>

namespace {

int FloorDivide(int a, int b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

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
    m_settings.m_charWidth = std::max(m_settings.m_charWidth, 1);
    m_settings.m_tabSize = std::max(m_settings.m_tabSize, 1);
}

int LineRenderer::DrawLine(std::string_view line, int x, int y, LineColourState& state,
                           bool carryState)
{
    const int charWidth = m_settings.m_charWidth;
    const int length = static_cast<int>(line.size());
    m_firstVisibleColumn = std::max(0, FloorDivide(m_settings.m_clipLeft - x, charWidth));
    m_endVisibleColumn = std::max(0, CeilDivide(m_settings.m_clipRight - x, charWidth));

    const int rawEnd = Expand(line, std::max(0, m_firstVisibleColumn - kLeadInColumns),
                              m_endVisibleColumn + kTrailingContextColumns);
    if (m_settings.m_language && m_expandedStartIndex > 0) {
        ApplyHiddenText(line.substr(0, static_cast<size_t>(m_expandedStartIndex)), state, true);
    }
    const int widthInColumns =
        m_expandedStartIndex >= length
            ? ScreenWidthOfLine(line, m_settings.m_tabSize)
            : ColumnAfter(line.substr(static_cast<size_t>(rawEnd)),
                          m_expandedStart + m_expandedLength, m_settings.m_tabSize);

    if (m_settings.m_showTabs) {
        DrawTabMarks(line, x, y);
    }
    if (m_settings.m_showTrailingSpace) {
        DrawTrailingSpaceMarks(line, x, y);
    }
    const int stop = ColourWindow(x, y, state);
    const bool cutShort = stop >= 0 && (stop < m_expandedLength || rawEnd < length);
    if (carryState && cutShort && m_settings.m_language) {
        int startColumn = 0;
        const int restIndex = std::min(
            IndexAtScreenColumn(line, m_expandedStart + stop, m_settings.m_tabSize, &startColumn),
            length);
        ApplyHiddenText(line.substr(static_cast<size_t>(restIndex)), state, false);
    }
    return widthInColumns * charWidth;
}

int LineRenderer::Expand(std::string_view line, int from, int to)
{
    const int tabSize = m_settings.m_tabSize;
    const int length = static_cast<int>(line.size());
    int column = 0;
    int index = IndexAtScreenColumn(line, from, tabSize, &column);
    m_expandedStart = column;
    m_expandedStartIndex = std::min(index, length);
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
            const int next = (column / tabSize + 1) * tabSize;
            memset(out + written, ' ', static_cast<size_t>(next - column));
            written += next - column;
            column = next;
        } else {
            out[written++] = c;
            ++column;
        }
    }
    out[written] = '\0';
    m_expandedLength = written;
    return std::min(index, length);
}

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
        column += static_cast<int>(tab - at);
        const int left = x + column * charWidth;
        if (left >= m_settings.m_clipRight) {
            return;
        }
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
    const size_t visibleStart = static_cast<size_t>(
        IndexAtScreenColumn(line, m_firstVisibleColumn, tabSize, &visibleStartColumn));
    size_t first = line.size();
    while (first > visibleStart && IsBlank(line[first - 1])) {
        --first;
    }
    int column = ScreenColumnOfIndex(line, static_cast<int>(first), tabSize);
    const int markY = y + m_settings.m_lineHeight / 2;
    for (size_t i = first; i < line.size(); ++i) {
        const int end = line[i] == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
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
    int position = 0;
    int pen = x + m_expandedStart * charWidth;
    int runStart = 0;
    int runLength = 0;
    int runPen = 0;
    const auto drawRun = [&] {
        if (runLength > 0) {
            SetTextColour(state.m_colour);
            g_mainFont.DrawTextN(static_cast<float>(runPen), static_cast<float>(y), text + runStart,
                                 runLength);
            runLength = 0;
        }
    };

    while (position < m_expandedLength && pen < m_settings.m_clipRight) {
        const HighlighterToken* token = language ? language->MatchToken(text, position) : nullptr;
        if (token && state.m_inComment && token->m_kind != HighlighterToken::BlockCommentEnd) {
            token = nullptr;
        }
        if (token && state.m_inString && token->m_kind != HighlighterToken::MultilineString) {
            token = nullptr;
        }
        if (!token) {
            // Characters wholly left of the clip are passed over, not drawn.
            if (pen + charWidth > m_settings.m_clipLeft) {
                if (runLength == kRunLength) {
                    drawRun();
                }
                if (runLength == 0) {
                    runStart = position;
                    runPen = pen;
                }
                ++runLength;
            }
            ++position;
            pen += charWidth;
            continue;
        }

        drawRun();
        const int end = std::min(position + token->m_length, m_expandedLength);
        switch (token->m_kind) {
        case HighlighterToken::LineComment:
            DrawSpan(position, m_expandedLength, x, y, m_settings.m_comment);
            state.m_colour = m_settings.m_normal;
            return -1;
        case HighlighterToken::BlockCommentStart:
            state.m_colour = m_settings.m_comment;
            DrawSpan(position, end, x, y, state.m_colour);
            state.m_inComment = true;
            break;
        case HighlighterToken::BlockCommentEnd:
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
        pen += (end - position) * charWidth;
        position = end;
    }
    // The run is drawn in the colour its characters were gathered under, before anything the
    // hidden rest of the line does to the state.
    drawRun();
    return position;
}

void LineRenderer::DrawSpan(int from, int to, int x, int y, const Colour& colour) const
{
    from = std::max(from, m_firstVisibleColumn - m_expandedStart);
    to = std::min(to, m_endVisibleColumn - m_expandedStart);
    if (to <= from) {
        return;
    }
    SetTextColour(colour);
    g_mainFont.DrawTextN(static_cast<float>(x + (m_expandedStart + from) * m_settings.m_charWidth),
                         static_cast<float>(y), m_expanded.data() + from, to - from);
}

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
    if (strings && language.TogglesString(hidden) != 0) {
        state.m_inString = !state.m_inString;
        state.m_colour = state.m_inComment  ? m_settings.m_comment
                         : state.m_inString ? m_settings.m_string
                                            : m_settings.m_normal;
    }
}
