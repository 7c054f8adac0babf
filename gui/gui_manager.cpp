#include "gui/gui_manager.h"

#include "command/command_result.h"
#include "config/keyboard_shortcut_manager.h"
#include "config/prefs_manager.h"
#include "config/widget_history.h"
#include "gui/key_router.h"
#include "gui/prompt_request.h"
#include "gui/scoped_clip.h"
#include "gui/tooltip.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/input_manager.h"
#include "platform/message_dialog.h"
#include "platform/system_info.h"
#include "platform/window_manager.h"

#include <thread>

GuiManager* g_guiManager = nullptr;

namespace {

constexpr int kLayoutMargin = 4;
constexpr int kMinimisedHeight = 100;
constexpr int kFocusSearchDistance = 10;

bool IsMenuBar(const Widget* widget)
{
    return widget && StringEqualsNoCase(widget->GetName(), "MenuBar");
}

void ShowAboutBox()
{
    // The box waits for the user on a thread of its own, so the editor goes on drawing.
    std::thread([] {
        MessageDialog("About Scrivlet",
                      "Scrivlet\n\nA programmer's text editor.\n\n"
                      "Every key, menu item and script works through the same text commands; "
                      "the \"Commands\" page shows them as they run.",
                      MessageDialogKind::Ok);
    }).detach();
}

}  // namespace

Widget* GetCurrentDocView()
{
    if (!g_guiManager || !g_guiManager->m_currentDocView) {
        return nullptr;
    }
    return g_guiManager->m_currentDocView();
}

GuiManager::GuiManager()
    : Widget("GuiManager", nullptr, 20, 20)
{
}

GuiManager::~GuiManager()
{
    if (g_commandSender.FindsWidgetsThrough(this)) {
        g_commandSender.SetWidgetDirectory(nullptr);
    }
    g_commandSender.UnregisterReceiver(this);
    // The command line goes with the tree.
    g_requestCommandLineInput = nullptr;
    g_commandLineWaiting = nullptr;
    m_focus = nullptr;
    m_modal = nullptr;
    while (!m_adopted.empty()) {
        m_adopted.pop_back();
    }
}

Widget* GuiManager::Adopt(std::unique_ptr<Widget> widget)
{
    m_adopted.push_back(std::move(widget));
    return m_adopted.back().get();
}

void GuiManager::LoadColours()
{
    if (g_prefsManager) {
        LoadGuiColours(*g_prefsManager, g_systemInfo.m_buttonFaceColour, m_colours);
    }
}

// The words HandleCommand knows, which answers null to every one of them.
bool GuiManager::HandlesCommand(const char* command)
{
    return IsAmong(command, {"MoveFocusUp", "MoveFocusDown", "MoveFocusLeft", "MoveFocusRight",
                             "About", "Exit", "Show", "Focus"});
}

char* GuiManager::HandleCommand(const char*, const char* command, const char* arguments)
{
    if (StringEqualsNoCase(command, "MoveFocusUp") || StringEqualsNoCase(command, "MoveFocusDown")) {
        if (m_focus) {
            const Widget& f = *m_focus;
            const bool up = StringEqualsNoCase(command, "MoveFocusUp");
            const int y = up ? f.m_top - kFocusSearchDistance : f.m_top + f.m_height + kFocusSearchDistance;
            MoveFocusTo(GetWidgetAt(f.m_left + f.m_width / 2, y));
        }
    } else if (StringEqualsNoCase(command, "MoveFocusLeft")) {
        if (m_focus) {
            Widget* found = m_focus->FindPrevFocus(m_focus);
            MoveFocusTo(found ? found : FindPrevFocus(nullptr));
        }
    } else if (StringEqualsNoCase(command, "MoveFocusRight")) {
        if (m_focus) {
            Widget* found = m_focus->FindNextFocus(m_focus);
            MoveFocusTo(found ? found : FindNextFocus(nullptr));
        }
    } else if (StringEqualsNoCase(command, "About")) {
        ShowAboutBox();
    } else if (StringEqualsNoCase(command, "Exit")) {
        m_exitRequested = true;
    } else if (StringEqualsNoCase(command, "Show") && arguments) {
        // Shows the widget named, and its page in front where it lies in a tabbed container;
        // the focus stays where it is.
        Show(arguments);
    } else if (StringEqualsNoCase(command, "Focus") && arguments) {
        // Shows the widget named, as "Show" does, and gives it the keyboard focus.
        Show(arguments);
        Widget* widget = m_root ? m_root->GetWidgetByName(arguments) : nullptr;
        if (widget && widget->m_focusable) {
            SetFocus(widget);
        }
    }
    return nullptr;
}

void GuiManager::MoveFocusTo(Widget* widget)
{
    if (widget && widget->m_focusable) {
        m_focus = widget;
    }
}

void GuiManager::SetRect(int left, int top, int width, int height)
{
    if (left != m_left || top != m_top || width != m_width || height != m_height) {
        if (g_widgetHistory) {
            g_widgetHistory->SetInt("MainWindowWidth", width);
            g_widgetHistory->SetInt("MainWindowHeight", height);
            g_widgetHistory->SetInt("MainWindowLeft", left);
            g_widgetHistory->SetInt("MainWindowTop", top);
        }
        Widget::SetRect(left, top, width, height);
    }
    if (m_root) {
        m_root->SetRect(kLayoutMargin, kLayoutMargin, width - 2 * kLayoutMargin,
                        height - 2 * kLayoutMargin);
    }
}

Widget* GuiManager::GetWidgetAt(int x, int y)
{
    return m_root ? m_root->GetWidgetAt(x, y) : nullptr;
}

Widget* GuiManager::GetWidgetByName(const char* name)
{
    if (StringEqualsNoCase(name, "CurrentDoc")) {
        return GetCurrentDocView();
    }
    if (m_focus) {
        if (Widget* found = m_focus->GetWidgetByName(name)) {
            return found;
        }
    }
    return m_root ? m_root->GetWidgetByName(name) : nullptr;
}

Widget* GuiManager::FindPrevFocus(Widget*)
{
    if (!m_focus) {
        return nullptr;
    }
    const Widget& f = *m_focus;
    return GetWidgetAt(f.m_left - kFocusSearchDistance, f.m_top + f.m_height / 2);
}

Widget* GuiManager::FindNextFocus(Widget*)
{
    if (!m_focus) {
        return nullptr;
    }
    const Widget& f = *m_focus;
    return GetWidgetAt(f.m_left + f.m_width + kFocusSearchDistance, f.m_top + f.m_height / 2);
}

void GuiManager::Show(const char* name)
{
    if (m_root) {
        m_root->Show(name);
    }
}

void GuiManager::SetFocus(Widget* widget)
{
    m_focus = widget;
    for (Widget* w = widget; w && w != this; w = w->m_parent) {
        w->m_hiddenState = HiddenState::Shown;
    }
}

void GuiManager::SetModal(Widget* widget)
{
    RequestFrameAt(0.0);
    if (widget) {
        m_focusBeforeModal = m_focus;
        m_focus = widget;
        m_modal = widget;
    } else {
        m_focus = m_focusBeforeModal;
        m_focusBeforeModal = nullptr;
        m_modal = nullptr;
    }
}

void GuiManager::RequestExit()
{
    m_exitRequested = true;
}

void GuiManager::LayOutFromWindow()
{
    // The window offers at least the room the tree needs (which changes as panels are shown
    // and hidden), so that no resize can squeeze a widget below its minimum.
    if (g_windowManager && m_root) {
        g_windowManager->SetMinimumSize(m_root->MinimumWidth() + 2 * kLayoutMargin,
                                        m_root->MinimumHeight() + 2 * kLayoutMargin);
    }
    // A minimised window keeps the last layout.
    if (g_windowManager && g_windowManager->m_height > kMinimisedHeight) {
        SetRect(g_windowManager->m_left, g_windowManager->m_top, g_windowManager->m_width,
                g_windowManager->m_height);
    }
}

void GuiManager::Advance()
{
    ProfileSection section("GuiManagerAdvance");
    LayOutFromWindow();
    // A modal widget takes its keys through its own advance: no binding fires meanwhile.
    if (!m_modal && g_keyboardShortcutManager) {
        RouteKeys(*g_keyboardShortcutManager);
    }
    m_cursor.BeginFrame();

    if (m_modal) {
        m_modal->Advance();
    } else {
        Widget* menuBar = GetWidgetByName("MenuBar");
        // The click moves the focus before the tree advances, so the newly focused widget
        // sees the same click.
        const InputManager* input = g_inputManager;
        const bool clicked = input && (input->m_lmbClicked || input->m_rmbClicked);
        const bool overMenu = m_mouseOverOpenMenu && m_mouseOverOpenMenu();
        if (clicked && !overMenu) {
            MoveFocusTo(GetWidgetAt(input->m_mouseX, input->m_mouseY));
        }
        if (menuBar && m_focus == menuBar) {
            menuBar->Advance();
        } else if (m_root) {
            m_root->Advance();
        }
    }
    // Every way out (the close button, Alt+F4, "Exit", the termination signal) asks the save
    // questions here, whatever holds the focus. One that arrives during a load's progress box
    // waits until the load is over. Once it goes ahead the quit stands: a live resize's nested
    // pass may be the one that took it, and the pass around it must not undo it.
    if (m_exitRequested && !m_modal) {
        m_exitRequested = false;
        m_quit = m_quit || !m_confirmQuit || m_confirmQuit();
    }
    g_tooltip.Advance();
}

void GuiManager::Render()
{
    ProfileSection section("GuiManagerRender");
    const int width = g_windowManager ? g_windowManager->m_width : m_width;
    const int height = g_windowManager ? g_windowManager->m_height : m_height;
    DrawHLine(0, 0, width, m_colours[GuiColour::FrameContrast1]);
    DrawVLine(0, 0, height, m_colours[GuiColour::FrameContrast1]);

    if (m_root) {
        m_root->Render();
    }
    if (m_profileWindow) {
        m_profileWindow->Render();
    }
    {
        ScopedClip clip(0, 0, width, height);
        const bool windowFocused = g_inputManager && g_inputManager->m_windowHasFocus;
        if (windowFocused && m_focus && !IsMenuBar(m_focus)) {
            const Widget& f = *m_focus;
            DrawOutlineBox(f.m_left - 2, f.m_top - 2, f.m_width + 4, f.m_height + 4,
                           m_colours[GuiColour::FrameContrast3]);
            DrawOutlineBox(f.m_left - 1, f.m_top - 1, f.m_width + 2, f.m_height + 2,
                           m_colours[GuiColour::FocusBox]);
        }
    }
    // The menu bar comes last so that its open menus lie over everything else.
    if (Widget* menuBar = GetWidgetByName("MenuBar")) {
        DrawWidgetFrame(menuBar->m_left, menuBar->m_top, menuBar->m_width, menuBar->m_height - 2);
        menuBar->Render();
    }
    if (m_modal) {
        m_modal->Render();
    }
    g_tooltip.Render();
    m_cursor.ApplyCursor();
}

CommandReceiver* GuiManager::FindWidget(const char* name)
{
    return GetWidgetByName(name);
}

CommandRecorder* GuiManager::FindCommandHistory()
{
    return dynamic_cast<CommandRecorder*>(GetWidgetByName("CommandHistory"));
}
