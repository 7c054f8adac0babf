// The soft background under the find bar's last matches, in the current view's visible lines.

#include "editor/doc_view.h"

#include "document/document.h"
#include "editor/search_marks.h"
#include "gui/gui_manager.h"
#include "platform/drawing.h"

#include <algorithm>

void DocView::DrawSearchMarks()
{
    if (!g_searchMarks.IsActive() || GetCurrentDocView() != this) {
        return;
    }
    const Colour colour = g_guiManager->m_colours[GuiColour::SearchMatch];
    const int first = std::max(0, static_cast<int>(m_vScroll / m_lineHeight));
    const int last = std::min(first + static_cast<int>(VisibleLines()) + 1,
                              m_doc->GetNumLines() - 1);
    const int textLeft = m_left + m_gutterWidth;
    const int textRight = textLeft + m_textAreaWidth;
    for (int line = first; line <= last; ++line) {
        // Placed as the selection is, so that a selected match lies exactly over its mark.
        const int top = ScreenYOfLine(line) + 1;
        g_searchMarks.ForEachMatch(m_doc->GetLine(line), [&](int start, int end) {
            const int x1 = std::max(textLeft, ScreenXOfColumn(ScreenColumn(start, line)) + 2);
            const int x2 = std::min(textRight, ScreenXOfColumn(ScreenColumn(end, line)) + 2);
            if (x2 > x1) {
                DrawFilledBox(x1, top, x2 - x1, m_lineHeight, colour);
            }
        });
    }
}
