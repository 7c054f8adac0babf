// The results view's frame step: pointer shape, close button, context menu, mouse selection
// and the scroll animation; and the geometry it shares with drawing.

#include "editor/results_view.h"

#include "config/prefs_manager.h"
#include "editor/tab_columns.h"
#include "gui/gui_manager.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/menu.h"
#include "gui/menu_bar.h"
#include "gui/smooth_scroll.h"
#include "gui/vscroll_bar.h"
#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// The last line may rise this far below the top of the view, no further.
constexpr int kBottomSlack = 100;
// A click this close to the bottom edge is not taken: the edge belongs to the splitter below.
constexpr int kDeadBottomRows = 10;

}  // namespace

int ResultsView::CharWidth() const
{
    // HandleMouse divides by this width, so a font that reports 0 must still give at least 1.
    return std::max(1, g_mainFont.GetTextWidth("x", 1));
}

int ResultsView::TabSize() const
{
    // A bad setting is reported at construction; drawing still needs a usable width.
    return std::clamp(m_tabSize, 1, 20);
}

int ResultsView::PixelOfColumn(int line, int x) const
{
    // Results lines are file text, read as UTF-8.
    const int column =
        ScreenColumnOfIndex(Line(line).m_text, x, TabSize(), Document::Encoding::Utf8);
    // The text starts 3 pixels inside the view, and DrawText adds the same 3; the two must change
    // together or the cursor and selection drift off the characters. Column 5 with 8-pixel
    // characters gives 5 * 8 + 3 = 43.
    return column * CharWidth() + 3;
}

bool ResultsView::IsHScrollBarShown() const
{
    // The widest line is the widest of those last drawn, so it shrinks when long lines scroll out
    // of sight; a sideways scroll still in force keeps the bar shown then.
    return m_widestLine > m_textAreaWidth || m_hScrollTarget > 0;
}

int ResultsView::HScrollBarHeight() const
{
    return IsHScrollBarShown() ? m_vScrollBar->m_width : 0;
}

bool ResultsView::IsOverScrollBar(int x, int y) const
{
    return m_vScrollBar->ContainsPoint(x, y) ||
           (IsHScrollBarShown() && m_hScrollBar->ContainsPoint(x, y));
}

void ResultsView::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    const int w = m_vScrollBar->m_width;
    m_textAreaWidth = width - w;
    // Placed here as well as when drawn, so that the first frame's clicks already know them.
    m_vScrollBar->SetRect(left + width - w, top, w, height - w);
    // Render repeats these sums, so a change here belongs there too. At width 800 with a 16-pixel
    // bar this one starts at 200, is 585 wide and ends at 785, one pixel into the vertical bar's
    // column.
    m_hScrollBar->SetRect(left + 200, top + height - w, width - w - 199, w);
}

void ResultsView::Advance()
{
    if (IsHidden() || !g_inputManager || !g_guiManager) {
        return;
    }
    ProfileSection section("ResultsView");
    const InputManager& input = *g_inputManager;
    if (ContainsPoint(input.m_mouseX, input.m_mouseY) && input.m_mouseX > m_left &&
        !IsOverScrollBar(input.m_mouseX, input.m_mouseY) &&
        !m_closeButton->ContainsPoint(input.m_mouseX, input.m_mouseY) &&
        g_guiManager->m_cursor.m_capture != this) {
        g_guiManager->m_cursor.RequestCursor(MouseCursorState::IBeam);
    }
    if (m_closeButton->WasClicked()) {
        if (Widget* output = g_guiManager->GetWidgetByName("OutputWindow")) {
            output->ToggleHidden();
        }
    }
    // The order matters: a click or drag may set new scroll targets through SetCursor, and these
    // are limited before the animation moves towards them.
    OpenContextMenuIfAsked();
    HandleMouse();
    LimitScrollTargets();
    SmoothScroll();
    if (m_widestLine > m_textAreaWidth) {
        m_hScrollBar->Advance();
    }
    m_vScrollBar->Advance();
}

void ResultsView::OpenContextMenuIfAsked()
{
    const InputManager& input = *g_inputManager;
    const bool byMouse = input.m_rmbUnClicked && ContainsPoint(input.m_mouseX, input.m_mouseY);
    const bool byKey = g_guiManager->m_focus == this && g_keyUps[KeyCode::Applications];
    if (!byMouse && !byKey) {
        return;
    }
    ReleaseAssert(g_guiManager->GetWidgetByName("MenuBar") != nullptr,
                  "Menu bar does not exist");
    if (!g_guiManager->GetWidgetByName("MenuBar")) {
        return;
    }
    if (byMouse) {
        OpenContextMenuAt(*m_contextMenu, input.m_mouseX, input.m_mouseY);
    } else {
        const int y = static_cast<int>(m_top - m_vScroll + m_cursorLine * m_lineHeight);
        OpenContextMenuAt(*m_contextMenu, m_cursorX * g_mainFont.GetTextWidth("1", 1), y);
    }
}

void ResultsView::HandleMouse()
{
    const InputManager& input = *g_inputManager;
    Widget*& capture = g_guiManager->m_cursor.m_capture;
    const bool othersCapture = capture && capture != this;
    if (othersCapture) {
        return;
    }
    const int mouseX = input.m_mouseX;
    const int mouseY = input.m_mouseY;
    const int line = std::clamp(
        static_cast<int>(std::ceil((mouseY - m_top + m_vScroll) / m_lineHeight - 1.1)), 0,
        NumLines() - 1);
    const int column = static_cast<int>(mouseX - m_left + m_hScroll) / CharWidth();
    int startColumn = 0;
    const int x = IndexAtScreenColumn(Line(line).m_text, column, TabSize(),
                                      Document::Encoding::Utf8, &startColumn);
    const bool over = ContainsPoint(mouseX, mouseY) &&
                      mouseY < m_top + m_height - kDeadBottomRows &&
                      !IsOverScrollBar(mouseX, mouseY);

    if (input.m_lmbClicked && over) {
        SetCursor(x, line, g_keys[KeyCode::Shift] != 0);
        capture = this;
        // Without Shift, SetCursor has ended the selection, so the anchor goes where the cursor
        // landed, ready for a drag to grow from it. With Shift the earlier anchor stays.
        if (!m_selecting) {
            m_anchorX = m_cursorX;
            m_anchorLine = m_cursorLine;
        }
    } else if (input.m_lmb && capture == this) {
        const int clampedX = std::clamp(x, 0, LineLength(line));
        // A press held still on the anchor starts no selection. `over` is not asked here, so a
        // drag goes on outside the view.
        if (clampedX != m_anchorX || line != m_anchorLine) {
            SetCursor(x, line, true);
        }
    }
    if (input.m_lmbDoubleClicked && over) {
        // Last in the method, because opening a file may run frames that change the lines and make
        // `line` stale. ShowResult itself turns away a line without a link.
        ShowResult(line);
    }
}

void ResultsView::LimitScrollTargets()
{
    const double total = static_cast<double>(m_lineHeight) * NumLines();
    if (total < m_vScrollTarget + kBottomSlack) {
        // With 50 lines of 16 pixels the target stops at 800 - 100 = 700. Three lines give 48 -
        // 100 = -52, which the next step raises to 0, as it does the negative targets StepToResult
        // sets near the top.
        m_vScrollTarget = total - kBottomSlack;
    }
    m_vScrollTarget = std::max(m_vScrollTarget, 0.0);
    m_hScrollTarget = std::max(m_hScrollTarget, 0.0);
}

void ResultsView::SmoothScroll()
{
    const float setting = g_prefsManager ? g_prefsManager->GetFloat("ScrollRate") : 1.0f;
    // The `::` picks the free function, which this method's own name hides.
    if (::SmoothScroll(m_vScroll, m_vScrollTarget, m_hScroll, m_hScrollTarget,
                       static_cast<double>(setting) * 3.0, g_advanceTime)) {
        RequestFrames();
    }
}
