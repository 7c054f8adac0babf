/*
 * Builds the view with its Document, scroll bars, close gadget and context menu, and does the
 * geometry that the frame step and drawing rely on. Lines and screen columns become pixels through
 * the line height, the character width and the displayed scroll offsets, while the scroll bars are
 * placed from the scroll targets. SetRect must have run before the text area width means anything.
 */
#include "editor/doc_view.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/doc_view_status.h"
#include "editor/highlighter_language.h"
#include "editor/primary_selection.h"
#include "editor/tab_columns.h"
#include "gui/gui_manager.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/menu.h"
#include "gui/vscroll_bar.h"
#include "lib/main_loop_link.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <cmath>

// The last number is the index of the underlined letter, so 2 marks the 't' of "Cut".
const DocViewMenuEntry DocView::kContextMenu[3] = {
    {"Cut", "Cut", 2},
    {"Copy", "Copy", 0},
    {"Paste", "Paste", 0},
};

DocView::DocView(Widget* parent)
    : Widget("DocView", parent, 20, 20)
{
    m_doc = std::make_unique<Document>(this);
    // Both sizes are kept at 1 or more because VisibleLines and VisibleColumns divide by them. The
    // width of "1" stands for every column.
    m_lineHeight = std::max(g_mainFont.m_charHeight, 1);
    m_charWidth = std::max(g_mainFont.GetTextWidth("1", 1), 1);

    m_hScrollBar = std::make_unique<HScrollBar>(this);
    m_hScrollBar->SetPosition(static_cast<int>(m_hScroll));
    m_vScrollBar = std::make_unique<VScrollBar>(this);
    m_vScrollBar->SetPosition(static_cast<int>(m_vScroll));
    m_vScrollBar->m_wheelStep = 30 * g_propFont.m_charHeight;
    m_closeGadget = std::make_unique<IconButton>("Close", "close_16x16.bmp", this);
    m_contextMenu = std::make_unique<Menu>("DocView Context Menu", this);
    for (const DocViewMenuEntry& entry : kContextMenu) {
        m_contextMenu->AddItem(entry.m_label, "DocView", entry.m_command, nullptr, entry.m_hotkeyIndex);
    }

    RegisterDocViewStatus();
}

DocView::~DocView()
{
    // The body runs before the members are destroyed, so the Document still exists for this call.
    ForgetPrimaryDocument(*m_doc);
    // A capture left on this view would be a dangling pointer in the GUI manager.
    if (g_guiManager && g_guiManager->m_cursor.m_capture == this) {
        g_guiManager->m_cursor.m_capture = nullptr;
    }
}

bool DocView::HasFocus()
{
    return g_guiManager && g_guiManager->m_focus == this;
}

void DocView::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    // Must be set before PlaceChildren, which positions the close gadget by it. A width of 800
    // with a bar of 16 and the gutter of 15 leaves 769.
    m_textAreaWidth = width - m_vScrollBar->m_width - m_gutterWidth;
    PlaceChildren();
}

// With the view at 100, a gutter of 15, a scroll of 30 and characters 8 wide, column 10 is at 165.
int DocView::ScreenXOfColumn(int column) const
{
    return static_cast<int>(m_left + m_gutterWidth - m_hScroll +
                            static_cast<double>(column) * m_charWidth);
}

int DocView::ScreenYOfLine(int line) const
{
    return static_cast<int>(m_top - m_vScroll + static_cast<double>(line) * m_lineHeight);
}

bool DocView::IsHScrollBarNeeded() const
{
    // The widest line covers only the lines last drawn, so a view scrolled right keeps its bar
    // even when those are all short.
    return m_textAreaWidth < m_widestLine || m_hScrollTarget > 0.0;
}

float DocView::VisibleLines() const
{
    // The vertical bar's width serves as the horizontal bar's height, as in PlaceChildren. A
    // height of 416 with a bar of 16 and lines of 16 gives 25.
    const int bar = IsHScrollBarNeeded() ? m_vScrollBar->m_width : 0;
    return static_cast<float>(m_height - bar) / static_cast<float>(m_lineHeight);
}

int DocView::VisibleColumns() const
{
    return m_textAreaWidth / m_charWidth;
}

int DocView::TabSize() const
{
    return g_prefsManager ? std::max(g_prefsManager->GetInt("TabSize", m_doc->m_language), 1) : 4;
}

bool DocView::IsFaded() const
{
    const bool windowFocused = !g_inputManager || g_inputManager->m_windowHasFocus;
    const Widget* focus = g_guiManager ? g_guiManager->m_focus : nullptr;
    // Comparing parents means that focus on a sibling widget keeps the view unfaded; with no focus
    // at all it is faded.
    return !windowFocused || !focus || focus->m_parent != m_parent;
}

int DocView::ScreenColumn(int index, int line) const
{
    return ScreenColumnOfIndex(m_doc->GetLine(line), index, TabSize(), m_doc->m_encoding);
}

void DocView::RequestRedraw() const
{
    RequestFrames();
}

void DocView::PlaceChildren()
{
    const int barWidth = m_vScrollBar->m_width;
    m_closeGadget->SetRect(m_left + m_gutterWidth + m_textAreaWidth - 20, m_top + 4, 16, 16);
    m_vScrollBar->SetRect(m_left + m_width - barWidth, m_top, barWidth, m_height - barWidth);
    const double textHeight = m_doc->GetNumLines() * static_cast<double>(m_lineHeight);
    // A tenth of the view's height is added below the text: 100 lines of 16 in a view 500 high
    // give 1650.
    m_vScrollBar->SetTotal(static_cast<int>(textHeight + m_height * 0.1));
    m_vScrollBar->SetPage(m_height);
    // The bars show where the scroll is heading, not the offset the animation has reached.
    m_vScrollBar->SetPosition(static_cast<int>(m_vScrollTarget));
    m_hScrollBar->SetRect(m_left, m_top + m_height - barWidth, m_width - barWidth + 1, barWidth);
    m_hScrollBar->SetTotal(m_widestLine);
    m_hScrollBar->SetPage(m_width - barWidth - m_gutterWidth - 1);
    m_hScrollBar->SetPosition(static_cast<int>(m_hScrollTarget));
}

bool DocView::IsMouseOverScrollBar(int mouseX, int mouseY) const
{
    return m_vScrollBar->ContainsPoint(mouseX, mouseY) ||
           m_hScrollBar->ContainsPoint(mouseX, mouseY);
}
