// The results view's picture, back to front: background, current-line band, selection, text,
// cursor, close button and scroll bars.

#include "editor/results_view.h"

#include "gui/gui_manager.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/scoped_clip.h"
#include "gui/vscroll_bar.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/utf8.h"
#include "lib/profile_section.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBlinkPeriod = 0.5;
// Compared with the buffer's size in bytes before each character; one of several bytes that starts
// below the limit is still added whole.
constexpr size_t kMaxExpanded = 4096;

Colour Palette(GuiColour::Index index)
{
    return g_guiManager->m_colours[index];
}

}  // namespace

// Returns the one shared buffer, which the next call overwrites, so the text has to be used before
// another line is expanded.
const std::string& ResultsView::Expanded(int line)
{
    // Tab stops count columns of the UTF-8 text, not bytes.
    const int tabSize = TabSize();
    const std::string& text = Line(line).m_text;
    m_expandBuffer.clear();
    int column = 0;
    for (size_t i = 0; i < text.size() && m_expandBuffer.size() < kMaxExpanded;) {
        const char c = text[i];
        if (c == '\t') {
            // The next multiple of the tab size after this column: with tabs of 4, column 5 goes
            // to 8 with three spaces, and column 4 goes to 8 with four.
            const int next = (column / tabSize + 1) * tabSize;
            const size_t spaces = static_cast<size_t>(next - column);
            m_expandBuffer.resize(std::min(m_expandBuffer.size() + spaces, kMaxExpanded), ' ');
            column = next;
            ++i;
        } else if ((static_cast<unsigned char>(c) & 0x80) == 0) {
            m_expandBuffer += c;
            ++column;
            ++i;
        } else {
            // The whole character is copied, but the column grows by its width on screen, so later
            // tabs line up. Bytes that do not decode count as one column. The loop relies on a
            // length of at least 1 to move on.
            const Utf8Char character = DecodeUtf8(text.data() + i, text.size() - i);
            m_expandBuffer.append(text, i, static_cast<size_t>(character.length));
            column += character.valid ? CharColumns(character.codePoint) : 1;
            i += static_cast<size_t>(character.length);
        }
    }
    return m_expandBuffer;
}

void ResultsView::Render()
{
    ProfileSection section("ResultsView");
    // Palette and the drawing steps below use g_guiManager without testing it again.
    if (!g_guiManager) {
        return;
    }
    const bool focused = g_guiManager->m_focus == this;
    g_guiManager->FillBackground(m_left, m_top, m_textAreaWidth, m_height, focused);
    {
        // The band and the selection of lines scrolled out of sight stay inside the view too.
        ScopedClip clip(m_left, m_top, m_width, m_height);
        // Band and selection are filled boxes, so they go under the text. The text must also
        // precede the horizontal bar, whose total is the m_widestLine that DrawText measures.
        DrawCurrentLineBand();
        DrawSelection();
        DrawText();
        DrawCursor();
        m_closeButton->SetRect(m_left + m_width - 35, m_top + 4, 16, 16);
        m_closeButton->Render();
        if (IsHScrollBarShown()) {
            const int w = m_vScrollBar->m_width;
            // Starts 200 pixels in and overlaps the vertical bar's column by one: in a view 600
            // wide with w = 20 it runs from 200 to 581, and that column begins at 580.
            m_hScrollBar->SetRect(m_left + 200, m_top + m_height - w, m_width - w - 199, w);
            m_hScrollBar->SetTotal(m_widestLine);
            m_hScrollBar->SetPage(m_hScrollBar->m_width - 2);
            // The target is shown rather than the current scroll, so the bar does not lag behind a
            // smooth scroll.
            m_hScrollBar->SetPosition(static_cast<int>(m_hScrollTarget));
            m_hScrollBar->Render();
        }
    }
    DrawScrollBars(focused);
}

void ResultsView::DrawCurrentLineBand()
{
    const int first = static_cast<int>(std::floor(m_vScroll / m_lineHeight));
    if (m_cursorLine < first || m_cursorLine > first + m_height / m_lineHeight) {
        return;
    }
    const double fraction = m_vScroll / m_lineHeight - std::floor(m_vScroll / m_lineHeight);
    const int y = static_cast<int>(m_top - static_cast<int>(m_lineHeight * fraction) +
                                   (m_cursorLine - first) * m_lineHeight) +
                  1;
    DrawFilledBox(m_left, y, m_textAreaWidth, m_lineHeight, Palette(GuiColour::Highlight));
    DrawOutlineBox(m_left, y, m_textAreaWidth, m_lineHeight, Palette(GuiColour::StrongHighlight));
}

void ResultsView::DrawSelection()
{
    // Without this, a selection of no characters would show as a bar, since the boxes below are
    // one pixel wider than their text.
    if (!m_selecting || (m_anchorX == m_cursorX && m_anchorLine == m_cursorLine)) {
        return;
    }
    int startX = 0;
    int startLine = 0;
    int endX = 0;
    int endLine = 0;
    SelectionEnds(&startX, &startLine, &endX, &endLine);
    // Only the lines in sight: a whole long output may be selected.
    const int first = static_cast<int>(std::floor(m_vScroll / m_lineHeight));
    const int last = first + m_height / m_lineHeight + 1;
    for (int line = std::max(startLine, first); line <= std::min(endLine, last); ++line) {
        const int start = line == startLine ? PixelOfColumn(line, startX) : 0;
        const int end = PixelOfColumn(line, line == endLine ? endX : LineLength(line));
        const int x = static_cast<int>(m_left - m_hScroll + start);
        const int y = static_cast<int>(m_top + 1 - m_vScroll + line * m_lineHeight);
        // The added pixel keeps an empty line inside the selection visible.
        DrawFilledBox(x, y, end - start + 1, m_lineHeight, Palette(GuiColour::SelectionBlock));
    }
}

void ResultsView::DrawText()
{
    SetTextColour(Palette(GuiColour::TextNormal));
    const int first = static_cast<int>(std::floor(m_vScroll / m_lineHeight));
    const int last = std::min(first + m_height / m_lineHeight, NumLines() - 1);
    const double fraction = m_vScroll - static_cast<double>(first) * m_lineHeight;
    const float x = static_cast<float>(static_cast<int>(m_left - m_hScroll + 3));
    double y = static_cast<int>(m_top - fraction);
    // Measured anew for the lines in sight, so the horizontal range follows what is drawn, not the
    // longest line of the whole text.
    m_widestLine = 0;
    for (int line = first; line <= last; ++line) {
        const std::string& text = Expanded(line);
        const int width = g_mainFont.DrawTextN(x, static_cast<float>(y), text.data(),
                                               static_cast<int>(text.size()));
        m_widestLine = std::max(m_widestLine, width);
        y += m_lineHeight;
    }
}

void ResultsView::DrawCursor()
{
    const bool windowFocused = !g_inputManager || g_inputManager->m_windowHasFocus;
    if (!windowFocused || g_guiManager->m_focus != this) {
        return;
    }
    const double now = GetHighResTime();
    if (now > m_blinkTime) {
        m_cursorVisible = !m_cursorVisible;
        // Counted from now, not from the time that was due, so a late frame flips the cursor once
        // instead of catching up on missed blinks.
        m_blinkTime = now + kBlinkPeriod;
    }
    const int x = static_cast<int>(m_left - m_hScroll + PixelOfColumn(m_cursorLine, m_cursorX));
    const int y = static_cast<int>(m_top - m_vScroll + m_cursorLine * m_lineHeight + 1);
    // Asked for in the hidden phase too, or nothing would bring the cursor back. The area is the
    // 2-pixel cursor with one pixel more on each side.
    RequestBlinkAt(m_blinkTime, x - 1, y, 4, m_lineHeight);
    if (m_cursorVisible) {
        DrawFilledBox(x, y, 2, m_lineHeight, Palette(GuiColour::TextNormal));
    }
}

void ResultsView::DrawScrollBars(bool focused)
{
    const int w = m_vScrollBar->m_width;
    m_vScrollBar->SetRect(m_left + m_width - w, m_top, w, m_height - w);
    // The view's height is added so the last line can scroll up past the top: 100 lines of 10 in a
    // view of 400 make 1400, which less the page of 400 leaves 1000, the height of the text.
    m_vScrollBar->SetTotal(m_lineHeight * NumLines() + m_height);
    m_vScrollBar->SetPage(m_height);
    m_vScrollBar->SetPosition(static_cast<int>(m_vScrollTarget));
    m_vScrollBar->Render();
    // Fills the corner below the vertical bar, which stops w short of the bottom.
    DrawFilledBox(m_left + m_width - w, m_top + m_height - w, w, w - 1,
                  Palette(focused ? GuiColour::FocusedBackground : GuiColour::Background));
}
