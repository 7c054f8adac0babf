/*
 * Gives widgets their common behaviour: a rectangle with a hit test, lookup by name, a focus
 * search handed up to the parent, and a hidden state that outlives the run. Hide and Show write
 * that state to the widget history, and the constructor reads it back. Showing again leads to
 * Reshown rather than Shown, so that a layout can tell a returning widget from one that was there
 * all along.
 */
#include "gui/widget.h"

#include "command/command_result.h"
#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "lib/string_utils.h"

#include <string>

namespace {

std::string HiddenKey(const char* name)
{
    // "StatusBar" gives "StatusBarHidden". Widgets of the same name share the entry.
    return std::string(name) + "Hidden";
}

}  // namespace

Widget::Widget(const char* name, Widget* parent, int width, int height)
    : CommandReceiver(name), m_width(width), m_height(height), m_parent(parent)
{
    if (g_widgetHistory && g_widgetHistory->GetInt(HiddenKey(name).c_str(), 0) != 0) {
        m_hiddenState = HiddenState::Hidden;
    }
}

char* Widget::HandleCommand(const char*, const char* command, const char*)
{
    // The qualified call uses this class's own list, even if a derived class has its own
    // HandlesCommand.
    if (Widget::HandlesCommand(command)) {
        ToggleHidden();
        return g_nothing;
    }
    return nullptr;
}

bool Widget::HandlesCommand(const char* command)
{
    return IsAmong(command, {"toggleHide"});
}

void Widget::SetRect(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

Widget* Widget::GetWidgetAt(int x, int y)
{
    return ContainsPoint(x, y) ? this : nullptr;
}

Widget* Widget::GetWidgetByName(const char* name)
{
    return StringEqualsNoCase(GetName(), name) ? this : nullptr;
}

Widget* Widget::FindPrevFocus(Widget*)
{
    // Passes itself on instead of the argument, so the parent learns which child the search comes
    // from. Without a parent the search ends with null.
    return m_parent ? m_parent->FindPrevFocus(this) : nullptr;
}

Widget* Widget::FindNextFocus(Widget*)
{
    return m_parent ? m_parent->FindNextFocus(this) : nullptr;
}

void Widget::ToggleHidden()
{
    switch (m_hiddenState) {
    case HiddenState::Shown:
        Hide();
        break;
    case HiddenState::Hidden:
        // Without a GuiManager the widget stays hidden.
        if (g_guiManager) {
            g_guiManager->Show(GetName());
        }
        break;
    case HiddenState::Reshown:
        // The command has no effect until the state has moved on to Shown.
        break;
    }
}

void Widget::Hide()
{
    WriteHidden(true);
    m_hiddenState = HiddenState::Hidden;
}

void Widget::Show(const char*)
{
    // A widget that is not hidden keeps its state, so repeated calls do not make it count as
    // returning again.
    if (m_hiddenState == HiddenState::Hidden) {
        WriteHidden(false);
        m_hiddenState = HiddenState::Reshown;
    }
}

bool Widget::ContainsPoint(int x, int y) const
{
    if (m_hiddenState == HiddenState::Hidden) {
        return false;
    }
    // The right and bottom edges are outside: left 10 with width 5 covers 10 to 14, so neighbours
    // that touch never share a pixel.
    return x >= m_left && x < m_left + m_width && y >= m_top && y < m_top + m_height;
}

void Widget::WriteHidden(bool hidden) const
{
    if (g_widgetHistory) {
        g_widgetHistory->SetInt(HiddenKey(GetName()).c_str(), hidden ? 1 : 0);
    }
}
