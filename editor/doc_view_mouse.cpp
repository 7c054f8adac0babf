// Clicks, drags, double and triple clicks on the text and the gutter.

#include "editor/doc_view.h"

#include "document/document.h"
#include "editor/line_edits.h"
#include "editor/primary_selection.h"
#include "editor/tab_columns.h"
#include "gui/gui_manager.h"
#include "lib/key_codes.h"
#include "platform/input_manager.h"

#include <climits>
#include <cmath>

namespace {

// A click this close to the bottom edge is not taken: the edge belongs to the splitter below.
constexpr int kDeadBottomRows = 5;

}  // namespace

void DocView::HitTest(int mouseX, int mouseY, int* index, int* line, Hit hit)
{
    const int px = static_cast<int>(mouseX - m_gutterWidth - m_left + m_hScroll);
    int py = static_cast<int>(mouseY - m_top + m_vScroll);
    if (mouseY < m_top) {
        py -= m_top - mouseY;
    } else if (mouseY > m_top + m_height) {
        py += mouseY - (m_top + m_height);
    }
    const double columns = static_cast<double>(px) / m_charWidth;
    const int column = static_cast<int>(hit == Hit::Cell ? std::floor(columns)
                                                          : std::ceil(columns - 0.6));
    *line = static_cast<int>(std::ceil(static_cast<double>(py) / m_lineHeight - 1.1));
    const int clampedLine = std::clamp(*line, 0, m_doc->GetNumLines() - 1);
    int startColumn = 0;
    *index = IndexAtScreenColumn(m_doc->GetLine(clampedLine), column, TabSize(),
                                 m_doc->m_encoding, &startColumn);
    if (!m_doc->m_columnMode) {
        m_doc->Clamp(index, line);
    }
}

void DocView::HandleMouse()
{
    const InputManager& input = *g_inputManager;
    Widget*& capture = g_guiManager->m_cursor.m_capture;
    const bool othersCapture = capture && capture != this;
    const bool held = input.m_lmb && !othersCapture;
    const bool clicked = input.m_lmbClicked && !othersCapture;
    const bool doubleClicked = input.m_lmbDoubleClicked && !othersCapture;
    const bool tripleClicked = input.m_lmbTripleClicked && !othersCapture;
    const int mouseX = input.m_mouseX;
    const int mouseY = input.m_mouseY;
    const bool over = ContainsPoint(mouseX, mouseY) && mouseY < m_top + m_height - kDeadBottomRows;
    const bool inGutter = over && mouseX < m_left + m_gutterWidth;
    const bool overScrollBar = IsMouseOverScrollBar(mouseX, mouseY);
    Document& doc = *m_doc;

    int hitX = 0;
    int hitY = 0;
    HitTest(mouseX, mouseY, &hitX, &hitY);

    if (clicked && inGutter) {
        // The whole line; the last line has no next line to reach, so it runs to its end.
        const int line = std::clamp(hitY, 0, doc.GetNumLines() - 1);
        doc.SetCursor(0, line, false);
        if (line + 1 < doc.GetNumLines()) {
            doc.SetCursor(0, line + 1, true);
        } else {
            doc.SetCursor(INT_MAX, line, true);
        }
        capture = this;
    } else if (clicked && over && !overScrollBar && !capture) {
        if (m_altColumnMode) {
            doc.m_columnMode = false;
            m_altColumnMode = false;
        }
        doc.SetCursor(hitX, hitY, g_keys[KeyCode::Shift] != 0);
        capture = this;
    } else if (held && !clicked && capture == this) {
        if (hitX != doc.m_selectionStartX || hitY != doc.m_selectionStartY) {
            doc.SetCursor(hitX, hitY, true);
        }
    }

    if (!over || overScrollBar) {
        return;
    }
    if (input.m_mmbClicked && !othersCapture && !inGutter) {
        // As in every X program: the primary selection goes in where the middle button
        // clicked.
        doc.Clamp(&hitX, &hitY);
        PastePrimaryAt(doc, hitX, hitY);
        return;
    }
    if (tripleClicked) {
        SelectWholeLine(doc, hitY);
    } else if (doubleClicked) {
        // The word of the character under the pointer: the caret position nearest the pointer
        // lies after a word's last letter when the pointer is on that letter's right part.
        int cellX = 0;
        int cellY = 0;
        HitTest(mouseX, mouseY, &cellX, &cellY, Hit::Cell);
        const int start = doc.GetWordStart(cellX, cellY);
        const int end = doc.GetWordEnd(cellX, cellY);
        if (start >= 0 && end >= 0) {
            doc.SetCursor(start, cellY, false);
            doc.SetCursor(end, cellY, true);
        }
    } else if (clicked) {
        if (g_keys[KeyCode::Alt] && !doc.m_columnMode) {
            doc.m_columnMode = true;
            m_altColumnMode = true;
        }
        if (!doc.m_selecting) {
            doc.m_selectionStartX = hitX;
            // In column mode the hit line is not clamped.
            doc.m_selectionStartY = std::clamp(hitY, 0, doc.GetNumLines() - 1);
        }
    }
}
