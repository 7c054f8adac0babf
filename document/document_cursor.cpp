// The cursor, the selection and positions measured in screen columns.

#include "document/document.h"

#include <algorithm>
#include <climits>
#include <utility>

int Document::GetScreenColumn(int x, int y, int tabSize)
{
    const std::string_view line = GetLine(y);
    const int length = static_cast<int>(line.size());
    const int walked = std::clamp(x, 0, length);
    int column = 0;
    for (int i = 0; i < walked; ++i) {
        column = line[static_cast<size_t>(i)] == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
    }
    return x > length ? column + (x - length) : column;
}

int Document::GetIndexForScreenColumn(int s, int y, int tabSize, int* tabRemainder)
{
    y = std::clamp(y, 0, std::max(GetNumLines() - 1, 0));
    s = std::max(s, 0);
    const std::string_view line = GetLine(y);
    int remainder = 0;
    int p = 0;
    int answer = -1;
    for (size_t i = 0; i < line.size() && answer < 0; ++i) {
        remainder = 0;
        if (p == s) {
            answer = static_cast<int>(i);
            break;
        }
        ++p;
        if (line[i] == '\t') {
            while (p % tabSize != 0) {
                ++remainder;
                if (p == s) {
                    answer = static_cast<int>(i);
                    break;
                }
                ++p;
            }
        }
    }
    if (answer < 0) {
        remainder = 0;
        answer = static_cast<int>(line.size()) + (s - p);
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

bool Document::IsBlankLine(int y)
{
    const std::string_view line = GetLine(y);
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void Document::Clamp(int* x, int* y)
{
    *y = std::clamp(*y, 0, std::max(GetNumLines() - 1, 0));
    *x = std::max(*x, 0);
    const int length = static_cast<int>(GetLine(*y).size());
    if (*x > length && (!m_columnMode || *x == INT_MAX)) {
        *x = length;
    }
}

void Document::SetCursor(int x, int y, bool extend)
{
    Clamp(&x, &y);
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

int Document::GetSelectionLength(int tabSize)
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (!GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        return 0;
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
