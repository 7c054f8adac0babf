// The selection: one block in column mode, a span per line in stream mode. Only the lines in
// view are drawn, however long the selection.

#include "editor/doc_view.h"

#include "document/document.h"
#include "editor/tab_columns.h"
#include "gui/gui_manager.h"
#include "platform/drawing.h"

#include <cmath>

namespace {

// A selection shorter than this on one line is drawn brighter, the shorter the brighter.
constexpr int kShortSelection = 24;

}  // namespace

// The line below the view's bottom edge, where a selection running on below may stop.
int DocView::LastLineInView() const
{
    return static_cast<int>(std::ceil((m_height + m_vScroll) / m_lineHeight + 1));
}

void DocView::DrawSelection()
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    const int tabSize = TabSize();
    if (!m_doc->GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        return;
    }
    const int lastLine = m_doc->GetNumLines() - 1;
    y2 = std::min(y2, lastLine);
    x1 = ScreenColumn(x1, y1);
    x2 = ScreenColumn(x2, y2);
    const GuiColour::Index index =
        IsFaded() ? GuiColour::UnfocusedSelection : GuiColour::SelectionBlock;
    const Colour colour = g_guiManager->m_colours[index];
    if (m_doc->m_columnMode) {
        DrawColumnSelection(x1, y1, x2, y2, colour);
    } else {
        DrawStreamSelection(x1, y1, x2, y2, colour);
    }
}

void DocView::DrawColumnSelection(int x1, int y1, int x2, int y2, Colour colour)
{
    const int lastLine = m_doc->GetNumLines() - 1;
    if (std::floor(m_vScroll) > static_cast<double>(y1 + 1) * m_lineHeight) {
        y1 = static_cast<int>(std::floor(m_vScroll / m_lineHeight));
    }
    if (static_cast<double>(y2) * m_lineHeight > std::ceil(m_vScroll) + m_height) {
        y2 = std::min(LastLineInView(), lastLine);
    }
    int width = (x2 - x1) * m_charWidth;
    int x0 = m_left + m_gutterWidth + 2;
    if (width == 0) {
        // The column cursor: a thin bright bar.
        width = 2;
        x0 -= 1;
        colour = colour * 1.6f;
    }
    DrawFilledBox(static_cast<int>(x0 - m_hScroll) + m_charWidth * x1,
                  static_cast<int>(m_top - m_vScroll + static_cast<double>(m_lineHeight) * y1),
                  width, (y2 - y1 + 1) * m_lineHeight, colour);
}

void DocView::DrawStreamSelection(int x1, int y1, int x2, int y2, Colour colour)
{
    if (x1 == x2 && y1 == y2) {
        return;
    }
    const int lastLine = m_doc->GetNumLines() - 1;
    if (std::floor(m_vScroll) > static_cast<double>(y1 + 1) * m_lineHeight) {
        x1 = 0;
        y1 = static_cast<int>(std::floor(m_vScroll / m_lineHeight));
    }
    if (static_cast<double>(y2) * m_lineHeight > std::ceil(m_vScroll) + m_height) {
        x2 = VisibleColumns();
        y2 = std::min(LastLineInView(), lastLine);
    }
    if (y1 == y2 && x2 - x1 < kShortSelection) {
        colour = colour * (1.6f - static_cast<float>(x2 - x1) * 0.025f);
    }
    const int tabSize = TabSize();
    const double left = m_left + m_gutterWidth + 2 - m_hScroll;
    const double top = m_top + 1 - m_vScroll;
    for (int line = y1; line <= y2; ++line) {
        const int start = line == y1 ? x1 : 0;
        const int end =
            line == y2 ? x2 : ScreenWidthOfLine(m_doc->GetLine(line), tabSize, m_doc->m_encoding);
        DrawFilledBox(static_cast<int>(left + static_cast<double>(m_charWidth) * start),
                      static_cast<int>(top + static_cast<double>(m_lineHeight) * line),
                      (end - start) * m_charWidth + 2, m_lineHeight, colour);
    }
}
