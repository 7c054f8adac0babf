/*
 * Keeps several pages in one place and shows one of them above a strip of tabs. m_tabs and
 * m_children run in parallel, so the single index m_foreground names both the front page and its
 * tab. SetForeground also writes the index to the widget history, from which the constructor reads
 * it before any page exists. Advance first repairs an index that names no page, then advances the
 * front page, places the tabs and tests them for clicks; Render draws the tabs where that pass
 * left them.
 */
#include "gui/container_tabbed.h"

#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "lib/debug_utils.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStripHeight = 18;
// Below this the strip and a page of any use do not both fit.
constexpr int kSmallestHeight = 41;
constexpr int kTitleLimit = 999999;

// Two containers with the same name would share one stored index.
std::string ForegroundKey(const char* name)
{
    return std::string(name) + "ForegroundWidgetIndex";
}

}  // namespace

ContainerTabbed::ContainerTabbed(const char* name, Widget* parent)
    : Container(name, parent, 20, 150)
{
    if (g_widgetHistory) {
        // The index may point past the pages added so far. With a stored 2 there is no front page
        // after two calls of AddTab, and the third page comes to the front by itself.
        m_foreground = g_widgetHistory->GetInt(ForegroundKey(name).c_str(), -1);
    }
}

void ContainerTabbed::AddTab(Widget* page, const char* title)
{
    // Tab and page are appended together; code that inserts or removes a page must do the same to
    // both lists, or the tabs will bring up the wrong pages.
    m_tabs.push_back(Tab{title ? title : page->GetName()});
    m_children.PutData(page);
    // Any negative index, also an edited one, means no front page yet.
    if (m_foreground < 0) {
        // Set directly and not through SetForeground, so this default choice is not written to the
        // widget history.
        m_foreground = m_children.Size() - 1;
    }
}

void ContainerTabbed::SetForeground(int index)
{
    m_foreground = index;
    if (g_widgetHistory) {
        g_widgetHistory->SetInt(ForegroundKey(GetName()).c_str(), index);
    }
}

Widget* ContainerTabbed::GetForegroundPage()
{
    return m_children.GetData(m_foreground);
}

void ContainerTabbed::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    // Pages behind the front one are laid out too, so bringing one forward needs no new layout.
    for (int i = 0; i < m_children.Size(); ++i) {
        m_children.GetData(i)->SetRect(left, top, width, height - kStripHeight);
    }
}

Widget* ContainerTabbed::GetWidgetAt(int x, int y)
{
    Widget* front = GetForegroundPage();
    if (IsHidden() || !front || !ContainsPoint(x, y)) {
        return nullptr;
    }
    if (y > m_top + m_height - kStripHeight) {
        // The page itself is returned, without asking its children, so a point on the strip stands
        // for the page as a whole.
        return front;
    }
    return front->GetWidgetAt(x, y);
}

Widget* ContainerTabbed::FindPrevFocus(Widget* child)
{
    const int index = IndexOf(child);
    if (index >= 1) {
        // The page before the one asking, which need not be the front one.
        SetForeground(index - 1);
        return m_children.GetData(index - 1);
    }
    return Widget::FindPrevFocus(child);
}

Widget* ContainerTabbed::FindNextFocus(Widget* child)
{
    const int index = IndexOf(child);
    // The test for zero matters: IndexOf gives -1 for a widget that is not a page, and -1 + 1
    // would bring the first page forward.
    if (index >= 0 && index < m_children.Size() - 1) {
        SetForeground(index + 1);
        return m_children.GetData(index + 1);
    }
    return Widget::FindNextFocus(child);
}

void ContainerTabbed::Advance()
{
    if (IsHidden()) {
        return;
    }
    // A stored index that names no page (the widget history can be edited) gives the first
    // page the front.
    if (!m_children.ValidIndex(m_foreground) && m_children.Size() > 0) {
        SetForeground(0);
    }
    if (Widget* front = GetForegroundPage()) {
        front->Advance();
    }
    // Placed before the click test, which compares the mouse with these rectangles. A page brought
    // forward by a click first advances on the next pass.
    LayOutTabs();
    ClickTabs();
}

void ContainerTabbed::LayOutTabs()
{
    const int height = g_propFont.m_charHeight;
    int x = m_left + 2;
    const int y = m_top + m_height - height - 4;
    for (Tab& tab : m_tabs) {
        // A title 40 pixels wide gets a box of 47, and the next tab starts 60 further on, which
        // leaves a gap of 13. With a 14-pixel font and a container ending at 200, the box runs
        // from 182 to 198.
        const int width = g_propFont.GetTextWidth(tab.m_title, kTitleLimit);
        tab.m_x = x;
        tab.m_y = y;
        tab.m_width = width + 7;
        tab.m_height = height + 2;
        x += width + 20;
    }
}

void ContainerTabbed::ClickTabs()
{
    if (!g_inputManager || !g_guiManager) {
        return;
    }
    const InputManager& input = *g_inputManager;
    const int x = input.m_mouseX;
    const int y = input.m_mouseY;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs[i];
        if (x < tab.m_x || x > tab.m_x + tab.m_width || y < tab.m_y || y > tab.m_y + tab.m_height) {
            continue;
        }
        g_guiManager->m_cursor.RequestCursor(MouseCursorState::Arrow);
        // Tabs are laid out without regard to the container's width, so one may reach past the
        // right edge; a click out there belongs to another widget.
        if (input.m_lmbClicked && ContainsPoint(x, y)) {
            SetForeground(static_cast<int>(i));
        }
    }
}

int ContainerTabbed::MinimumWidth()
{
    int width = 0;
    for (int i = 0; i < m_children.Size(); ++i) {
        width = std::max(width, m_children.GetData(i)->MinimumWidth());
    }
    return width;
}

int ContainerTabbed::MinimumHeight()
{
    int height = kSmallestHeight;
    for (int i = 0; i < m_children.Size(); ++i) {
        // A page that needs 30 pixels gives 48, while one that needs 10 gives 28 and the floor of
        // 41 applies.
        height = std::max(height, m_children.GetData(i)->MinimumHeight() + kStripHeight);
    }
    return height;
}

void ContainerTabbed::Render()
{
    ReleaseAssert(m_height >= kSmallestHeight, "ContainerTabbed to short");
    if (!g_guiManager) {
        return;
    }
    const Colour* colours = g_guiManager->m_colours;
    ScopedClip clip(m_left, m_top, m_width, m_height);
    const int stripTop = m_top + m_height - kStripHeight;
    DrawFilledBox(m_left, stripTop, m_width, kStripHeight, colours[GuiColour::Background]);
    if (Widget* front = GetForegroundPage()) {
        // This clip keeps the page out of the strip and ends with the block, so the tabs are drawn
        // under the container's clip alone.
        ScopedClip pageClip(front->m_left, front->m_top, front->m_width, front->m_height);
        front->Render();
    }
    DrawHLine(m_left, stripTop, m_width, colours[GuiColour::FrameContrast1]);
    SetTextColour(colours[GuiColour::TextNormal]);
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs[i];
        DrawTextLeft(g_propFont, static_cast<float>(tab.m_x + 4), static_cast<float>(tab.m_y), "%s",
                     tab.m_title);
        if (static_cast<int>(i) == m_foreground) {
            DrawOutlineBox(tab.m_x, tab.m_y, tab.m_width, tab.m_height,
                           colours[GuiColour::FocusBox]);
        }
    }
}

void ContainerTabbed::ToggleHidden()
{
    Widget::ToggleHidden();
    // Without the test of m_focus, no focus and no front page would compare equal as two nulls,
    // and the document would be given the focus.
    if (IsHidden() && g_guiManager && g_guiManager->m_focus &&
        g_guiManager->m_focus == GetForegroundPage()) {
        g_guiManager->m_focus = GetCurrentDocView();
    }
}

void ContainerTabbed::Show(const char* name)
{
    if (StringEqualsNoCase(name, GetName())) {
        Widget::Show(name);
        return;
    }
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget* page = m_children.GetData(i);
        // The first page that knows the name wins, even one behind the front page; an unknown name
        // changes nothing.
        if (page->GetWidgetByName(name)) {
            Widget::Show(name);
            page->Show(name);
            SetForeground(i);
            return;
        }
    }
}
