// The view's frame step: pointer shape, close gadget, mouse selection, keeping the cursor in
// view, the context menu and the scroll animation.

#include "editor/doc_view.h"

#include "command/command_sender.h"
#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/auto_indent.h"
#include "editor/primary_selection.h"
#include "gui/gui_manager.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/menu_bar.h"
#include "gui/smooth_scroll.h"
#include "gui/vscroll_bar.h"
#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "platform/input_manager.h"

#include <cmath>

namespace {

constexpr double kBlinkPeriod = 0.5;
constexpr float kSmallestMargin = 0.035f;
constexpr float kLargestGrownMargin = 0.4f;
constexpr float kMarginGrowth = 0.004f;
// Seconds without a line change after which the margin returns to the smallest.
constexpr double kMarginRestTime = 0.3;
// Columns kept visible beside the cursor.
constexpr int kSideColumns = 8;
// The last line may rise this far below the top of the view, no further.
constexpr int kBottomSlack = 100;

}  // namespace

void DocView::Advance()
{
    ProfileSection section("DocView");
    if (!g_inputManager || !g_guiManager) {
        return;
    }
    PlaceChildren();
    const InputManager& input = *g_inputManager;
    const MouseCursorState& cursor = g_guiManager->m_cursor;
    if (ContainsPoint(input.m_mouseX, input.m_mouseY) &&
        input.m_mouseX >= m_left + m_gutterWidth &&
        !IsMouseOverScrollBar(input.m_mouseX, input.m_mouseY) &&
        !m_closeGadget->ContainsPoint(input.m_mouseX, input.m_mouseY) && cursor.m_capture != this) {
        g_guiManager->m_cursor.RequestCursor(MouseCursorState::IBeam);
    }

    if (m_closeGadget->WasClicked()) {
        // The document manager may destroy this view while it closes the document, so nothing
        // here may run after the command.
        SendCommandAndDiscard(GetName(), "DocViewManager", "Close", nullptr);
        return;
    }

    HandleMouse();
    // Whatever took the cursor off a line Enter indented (a click, a find) leaves it unindented
    // when blank.
    TrimLeftAutoIndent(*m_doc);
    FollowCursor();
    OpenContextMenuIfAsked();
    LimitScrollTargets();
    SmoothScroll();

    PlaceChildren();
    if (IsHScrollBarNeeded()) {
        m_hScrollBar->m_hiddenState = HiddenState::Shown;
        m_hScrollBar->Advance();
    } else {
        m_hScrollBar->m_hiddenState = HiddenState::Hidden;
    }
    m_vScrollBar->Advance();
    OfferSelectionAsPrimary(*m_doc);
}

void DocView::FollowCursor()
{
    const Document& doc = *m_doc;
    const double now = GetHighResTime();
    if (doc.m_cursorY != m_lastCursorY) {
        m_lastLineChangeTime = now;
        if (!g_inputManager->m_lmb && m_cursorMargin < kLargestGrownMargin) {
            m_cursorMargin = std::min(m_cursorMargin + kMarginGrowth, kLargestGrownMargin);
        }
    }
    if (now - m_lastLineChangeTime > kMarginRestTime &&
        std::abs(m_vScrollTarget - m_vScroll) < 0.02) {
        m_cursorMargin = kSmallestMargin;
    }

    if (doc.m_cursorX != m_lastCursorX || doc.m_cursorY != m_lastCursorY) {
        m_cursorVisible = true;
        m_cursorBlinkTime = now + kBlinkPeriod;

        const double top = std::ceil(m_vScrollTarget / m_lineHeight) - 1.0;
        const double visible = VisibleLines() - 0.5;
        const double margin = std::floor(m_cursorMargin * visible);
        const int y = doc.m_cursorY;
        if (top + margin > y) {
            m_vScrollTarget = (y - margin + 1.0) * m_lineHeight;
        } else if (y > top + visible - margin) {
            m_vScrollTarget = (y - visible + margin) * m_lineHeight;
        }
        m_vScrollTarget = std::max(m_vScrollTarget, 0.0);

        const int column = ScreenColumn(doc.m_cursorX, doc.m_cursorY);
        const double left = m_hScrollTarget / m_charWidth;
        const int width = VisibleColumns();
        if (left > column - kSideColumns) {
            m_hScrollTarget = static_cast<double>(column - kSideColumns) * m_charWidth;
        } else if (column + kSideColumns > width + left) {
            m_hScrollTarget = static_cast<double>(column - width + kSideColumns) * m_charWidth;
        }
        m_hScrollTarget = std::max(m_hScrollTarget, 0.0);
    }
    m_lastCursorX = doc.m_cursorX;
    m_lastCursorY = doc.m_cursorY;
}

void DocView::OpenContextMenuIfAsked()
{
    const InputManager& input = *g_inputManager;
    const bool over = ContainsPoint(input.m_mouseX, input.m_mouseY);
    if (input.m_rmbUnClicked && over) {
        OpenContextMenu(input.m_mouseX, input.m_mouseY);
    } else if (HasFocus() && g_keyDowns[KeyCode::Applications]) {
        OpenContextMenu(ScreenXOfColumn(ScreenColumn(m_doc->m_cursorX, m_doc->m_cursorY)),
                        ScreenYOfLine(m_doc->m_cursorY));
    }
}

// The menu bar shows popup menus over everything else. It takes the entries of kContextMenu
// and the place asked for here.
void DocView::OpenContextMenu(int x, int y)
{
    Widget* menuBar = g_guiManager->GetWidgetByName("MenuBar");
    ReleaseAssert(menuBar != nullptr, "Menu bar does not exist");
    if (!menuBar) {
        return;
    }
    m_contextMenuX = x;
    m_contextMenuY = y;
    OpenContextMenuAt(*m_contextMenu, x, y);
}

void DocView::LimitScrollTargets()
{
    const double total = m_doc->GetNumLines() * static_cast<double>(m_lineHeight);
    if (total < m_vScrollTarget + kBottomSlack && total > kBottomSlack) {
        m_vScrollTarget = total - kBottomSlack;
    }
    // Above the top and left of the left edge there is nothing to see; a target there would
    // keep the animation running for ever against the limit of the displayed offset.
    m_vScrollTarget = std::max(m_vScrollTarget, 0.0);
    m_hScrollTarget = std::max(m_hScrollTarget, 0.0);
}

void DocView::SmoothScroll()
{
    const float setting = g_prefsManager ? g_prefsManager->GetFloat("ScrollRate") : 1.0f;
    if (::SmoothScroll(m_vScroll, m_vScrollTarget, m_hScroll, m_hScrollTarget,
                       static_cast<double>(setting) * 3.0, g_advanceTime)) {
        RequestRedraw();
    }
}
