// Mouse and keyboard on the file list: selection clicks, the context menus and scrolling.

#include "config/prefs_manager.h"
#include "editor/doc_view_manager.h"
#include "gui/gui_manager.h"
#include "gui/menu.h"
#include "gui/menu_bar.h"
#include "gui/status_bar.h"
#include "gui/vscroll_bar.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// At least 1, so a font that reports no height still gives rows with an extent.
int RowHeight()
{
    return std::max(1, g_propFont.m_charHeight);
}

}  // namespace

// Returns the row whose text is under the point, or -1. Being level with a row isn't enough: a
// click well beside its text counts as empty space.
int DocViewManager::HitTestRow(int x, int y)
{
    const int h = RowHeight();
    // Row positions are relative to the unscrolled list. With m_top 20 and a scroll of 48, a click
    // at y 130 becomes 158, which hits the 16 pixel row at 144, covering 145 to 160.
    const int listY = static_cast<int>(static_cast<float>(y - m_top) + m_scroll);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FileListRow& row = m_rows[i];
        if (listY <= row.m_y || listY > row.m_y + h) {
            continue;
        }
        // File names are indented further than folder names, and the text is widened by 5 pixels
        // at both ends.
        const int x0 = m_left + (row.m_docIndex < 0 ? 4 : 18);
        const int x1 = x0 + g_propFont.GetTextWidth(row.m_text.c_str(), 9999);
        if (x >= x0 - 5 && x <= x1 + 5) {
            return static_cast<int>(i);
        }
        return -1;
    }
    return -1;
}

void DocViewManager::HandleClicks()
{
    const InputManager* input = g_inputManager;
    if (!input || !HasFocus() || !(input->m_lmbClicked || input->m_rmbClicked)) {
        return;
    }
    const int x = input->m_mouseX;
    const int y = input->m_mouseY;
    if (!ContainsPoint(x, y) || (!m_scrollBar->IsHidden() && m_scrollBar->ContainsPoint(x, y))) {
        return;
    }
    // When both buttons are pressed together, the click counts as a left one.
    const bool right = input->m_rmbClicked && !input->m_lmbClicked;
    const bool control = g_keys[KeyCode::Ctrl] != 0;
    const bool shift = g_keys[KeyCode::Shift] != 0;
    auto unselectAll = [this] {
        for (FileListRow& row : m_rows) {
            row.m_selected = false;
        }
    };
    // A file chosen with the left button takes the focus (its document is where the user goes
    // on); other clicks leave it on the list.
    bool chosen = false;
    const int hit = HitTestRow(x, y);
    if (hit < 0) {
        unselectAll();
        // With the selection cleared, the current document's row becomes the selected one again.
        if (const int row = RowOf(m_current); row >= 0) {
            m_rows[row].m_selected = true;
        }
    } else if (m_rows[hit].m_docIndex >= 0) {
        // This reference stays valid across MakeCurrent, which changes the rows in place. A call
        // to RebuildRows here would replace the rows and leave it dangling.
        FileListRow& row = m_rows[hit];
        // A right click on a selected row changes nothing, so the menu that follows can act on the
        // whole selection.
        if (row.m_selected) {
            if (control && !right) {
                row.m_selected = false;
            } else if (!right) {
                unselectAll();
                MakeCurrent(row.m_docIndex);
                chosen = true;
            }
        } else if (shift && !right && m_anchorRow >= 0) {
            // The range runs in either direction, skips folder rows and adds to what is already
            // selected. With the anchor at 5 and a click on 2, rows 2 to 5 are selected and the
            // anchor stays at 5, the lower end on screen.
            const int from = std::min(m_anchorRow, hit);
            const int to = std::max(m_anchorRow, hit);
            for (int i = from; i <= to && i < static_cast<int>(m_rows.size()); ++i) {
                if (m_rows[i].m_docIndex >= 0) {
                    m_rows[i].m_selected = true;
                }
            }
            m_anchorRow = to;
        } else if (!control) {
            unselectAll();
            MakeCurrent(row.m_docIndex);
            chosen = !right;
        } else if (!right && row.m_docIndex != m_current) {
            row.m_selected = true;
            m_anchorRow = hit;
        }
    }
    if (g_guiManager && !chosen) {
        // MakeCurrent has given the focus to the document's view, so after a right click this
        // takes it back for the list.
        g_guiManager->SetFocus(this);
    }
}

void DocViewManager::OpenContextMenu()
{
    const InputManager* input = g_inputManager;
    if (!input) {
        return;
    }
    const bool byKey = g_keyDowns[KeyCode::Applications] != 0 && HasFocus();
    // The menu opens on release of the button, while HandleClicks reacts to the press.
    const bool byMouse = input->m_rmbUnClicked && ContainsPoint(input->m_mouseX, input->m_mouseY) &&
                         (m_scrollBar->IsHidden() ||
                          !m_scrollBar->ContainsPoint(input->m_mouseX, input->m_mouseY));
    if (!byKey && !byMouse) {
        return;
    }
    if (!g_guiManager || !g_guiManager->GetWidgetByName("MenuBar")) {
        if (g_statusBar) {
            g_statusBar->ShowError("Menu bar does not exist");
        }
        return;
    }
    int row = -1;
    int x = input->m_mouseX;
    int y = input->m_mouseY;
    if (byKey) {
        row = RowOf(m_current);
        if (row >= 0) {
            x = m_left + 20;
            // The menu opens just below the row: with m_top 20, the row at 32, no scroll and a
            // height of 16, y is 68.
            y = static_cast<int>(static_cast<float>(m_top + m_rows[row].m_y) - m_scroll +
                                 static_cast<float>(RowHeight()));
        }
    } else {
        row = HitTestRow(x, y);
    }
    if (row < 0) {
        return;
    }
    if (m_rows[row].m_docIndex < 0) {
        // The folder commands have no argument; DocsOfAnchorFolder finds the folder through this
        // anchor.
        m_anchorRow = row;
        OpenContextMenuAt(*m_folderMenu, x, y);
    } else {
        OpenContextMenuAt(*m_fileMenu, x, y);
    }
}

void DocViewManager::AdvanceScrolling()
{
    const float rate = (g_prefsManager ? g_prefsManager->GetFloat("ScrollRate") : 1.0f) * 6.0f;
    // Less than a pixel from the target, or with a rate near zero, the list jumps straight there.
    if (std::fabs(m_scrollTarget - m_scroll) < 1.0f || rate < 0.1f) {
        m_scroll = m_scrollTarget;
    } else {
        const float frameTime = static_cast<float>(std::min(g_advanceTime, 0.3));
        // The step is worked out once and added three times. At rate 6, 100 pixels to go and a
        // frame of 0.01 seconds, it is 6 and the list moves 18.
        const float step = rate * (m_scrollTarget - m_scroll) * frameTime;
        for (int i = 0; i < 3; ++i) {
            m_scroll = std::max(0.0f, m_scroll + step);
        }
        RequestFrames();
    }
    const int total = static_cast<int>(m_rows.size()) * RowHeight();
    // A list that fits still shows the bar while its target is away from the top.
    if (total > m_height || m_scrollTarget != 0.0f) {
        m_scrollBar->m_hiddenState = HiddenState::Shown;
        m_scrollBar->SetTotal(total);
        m_scrollBar->SetPage(m_height);
        m_scrollBar->Advance();
    } else {
        m_scrollBar->m_hiddenState = HiddenState::Hidden;
    }
}
