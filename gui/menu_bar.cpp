/*
 * Builds the menu bar from a standard file, a user file and the recent files, then tracks mouse
 * and keys every frame to highlight, open and close menus. Three fields hold the state: m_openMenu
 * is the menu whose title is highlighted, m_active says that its list is shown too, and
 * m_contextMenu is a menu owned by another widget and shown through the bar. Advance first brings
 * the Alt state up to date, then handles the bar's own menu and last the context menu. Opening by
 * key, command or click takes the focus and remembers the previous holder, which Close restores.
 */
#include "gui/menu_bar.h"

#include "command/command_result.h"
#include "config/keyboard_shortcut_manager.h"
#include "config/settings_folder.h"
#include "gui/gui_manager.h"
#include "gui/menu_file_reader.h"
#include "gui/recent_files_source.h"
#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "system/file_helpers.h"
#include "system/safe_file_writer.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {

// The band at the top of the window where the mouse picks a title.
constexpr int kTitleBandHeight = 18;
// Half the 18 pixels that LayoutMenus leaves between titles, so neighbouring hover zones meet
// without gap or overlap: a title from 10 to 40 takes x from 1 to 48, and the next, starting at
// 58, begins at 49.
constexpr int kTitleHoverMargin = 9;

constexpr char kUserFileText[] =
    "# This file can be used to define extra menus and menu items. It is read\n"
    "# after the main config_menus.txt file in the Scrivlet's data directory and\n"
    "# can only add to it: a standard menu or item cannot be removed here. For\n"
    "# examples of how to define menu items, see that file.\n";

void RequestRedraw()
{
    RequestFrames();
}

// A key the key bindings took (an Alt hotkey of a button) no longer shows in g_keyDowns, but
// the modifiers it went down with still do.
bool OtherKeyWentDown()
{
    for (int code = 0; code < 256; ++code) {
        // Alt's own press must not count, or no press of Alt could ever pass as Alt used alone.
        if (code == KeyCode::Alt) {
            continue;
        }
        const bool tookAlt =
            g_inputManager && (g_inputManager->m_keyDownModifiers[code] & HeldModifier::Alt);
        if (g_keyDowns[code] || tookAlt) {
            return true;
        }
    }
    return false;
}

// The file name part of a path, as the recent files are labelled.
const char* FileName(const std::string& path)
{
    // The result points into the given string, so it lasts only as long as that string. A path
    // without a slash is returned whole.
    const size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

std::string UserMenusFilePath()
{
    return HomeFilePath("user_menus_config.txt");
}

void OpenContextMenuAt(Menu& menu, int x, int y)
{
    auto* bar = g_guiManager ? dynamic_cast<MenuBar*>(g_guiManager->GetWidgetByName("MenuBar"))
                             : nullptr;
    ReleaseAssert(bar != nullptr, "Menu bar does not exist");
    if (!bar) {
        return;
    }
    // Placed before it opens, so that the hit tests use the new position from the first frame; the
    // zero size is ignored.
    menu.SetRect(x, y, 0, 0);
    bar->OpenContextMenu(menu);
}

MenuBar::MenuBar(Widget* parent)
    : Widget("MenuBar", parent, 20, g_propFont.m_charHeight + 1),
      m_userFilePath(UserMenusFilePath())
{
    m_resizable = false;
    m_focusable = false;
    if (g_guiManager) {
        // The callback captures this bar, so the destructor has to clear it before the bar goes.
        g_guiManager->m_mouseOverOpenMenu = [this] { return IsMouseOverOpenMenu(); };
    }
}

MenuBar::~MenuBar()
{
    if (g_guiManager) {
        g_guiManager->m_mouseOverOpenMenu = nullptr;
    }
    // A context menu belongs to another widget and may outlive the bar, so its link back is cut
    // here.
    if (m_contextMenu) {
        m_contextMenu->m_menuBar = nullptr;
    }
    // Cut before m_menus is destroyed, so that no menu reports its end to a bar that is half gone.
    for (auto& menu : m_menus) {
        menu->m_menuBar = nullptr;
    }
}

// The order matters: the recent files need the "File" menu that the menu files define and go below
// its other items, and the layout comes last because items get their places only in SetRect.
void MenuBar::LoadMenus(const char* standardFilePath)
{
    m_height = g_propFont.m_charHeight + 1;
    LoadMenuFile(*this, standardFilePath);
    if (FileExists(m_userFilePath.c_str())) {
        LoadMenuFile(*this, m_userFilePath.c_str());
    } else {
        // Nothing to report when it cannot be made: the user simply has no menus of their own.
        SafeFileWriter writer(m_userFilePath.c_str());
        if (writer.IsOpen() && writer.Write(kUserFileText, strlen(kUserFileText))) {
            writer.Commit();
        }
    }
    AddRecentFiles();
    LayoutMenus();
}

void MenuBar::AddRecentFiles()
{
    Menu* file = FindMenu("File");
    if (!file) {
        return;
    }
    const std::vector<std::string> paths =
        g_recentFilePaths ? g_recentFilePaths() : std::vector<std::string>();
    // Leaving here keeps a separator from ending the menu with nothing below it.
    if (paths.empty()) {
        return;
    }
    file->AddSeparator();
    for (const std::string& path : paths) {
        // The label is the bare file name but the argument is the full path, so two files of the
        // same name look alike and still open correctly.
        file->AddItem(FileName(path), "DocViewManager", "Open", path.c_str());
    }
}

void MenuBar::AddMenu(std::unique_ptr<Menu> menu)
{
    // Binds Alt with the title's first character to a command that is the title itself, which
    // HandleCommand looks up again with FindMenu: "File" gets Alt+F and the command "File". A menu
    // without a title gets no key.
    if (g_keyboardShortcutManager && !menu->m_title.empty()) {
        auto binding = std::make_unique<KeyboardShortcut>();
        binding->m_key = static_cast<uint8_t>(menu->m_title[0]);
        binding->m_modifiers = KeyModifier::Alt;
        binding->m_object = "MenuBar";
        binding->m_command = menu->m_title;
        binding->m_focus = "global";
        g_keyboardShortcutManager->AddBinding(std::move(binding));
    }
    menu->m_menuBar = this;
    m_menus.push_back(std::move(menu));
}

Menu* MenuBar::FindMenu(const char* title)
{
    for (auto& menu : m_menus) {
        if (StringEqualsNoCase(menu->m_title.c_str(), title)) {
            return menu.get();
        }
    }
    return nullptr;
}

void MenuBar::LayoutMenus()
{
    const int lineHeight = g_propFont.m_charHeight;
    int x = 10;
    for (auto& menu : m_menus) {
        menu->m_titleLeft = x;
        menu->m_titleRight =
            x + g_propFont.GetTextWidth(menu->m_title.c_str(), static_cast<int>(menu->m_title.size()));
        // Also lays out the items, so this has to run again after menus or items are added.
        menu->SetRect(menu->m_titleLeft, m_top + lineHeight + 7, 0, 0);
        x = menu->m_titleRight + 18;
    }
}

void MenuBar::OpenContextMenu(Menu& menu)
{
    // The menu being replaced is detached first, since the bar no longer keeps track of it;
    // reopening the same menu skips this.
    if (m_contextMenu && m_contextMenu != &menu) {
        m_contextMenu->m_menuBar = nullptr;
    }
    m_contextMenu = &menu;
    menu.m_menuBar = this;
    menu.m_selected = 0;
    TakeFocus();
}

void MenuBar::TakeFocus()
{
    // Without this test a second call would store the bar as its own predecessor, and Close could
    // never give the focus back.
    if (g_guiManager && g_guiManager->m_focus != this) {
        m_focusBeforeMenu = g_guiManager->m_focus;
        g_guiManager->m_focus = this;
    }
}

// Closes the bar's own menu and leaves a context menu attached; CloseAll drops both.
void MenuBar::Close()
{
    if (g_guiManager) {
        // Focus that has already moved to another widget stays there.
        if (g_guiManager->m_focus == this) {
            g_guiManager->m_focus = m_focusBeforeMenu;
        }
        Widget*& capture = g_guiManager->m_cursor.m_capture;
        if (capture && (capture == this || capture == m_contextMenu || capture == m_openMenu)) {
            capture = nullptr;
        }
    }
    m_openMenu = nullptr;
    m_active = false;
}

void MenuBar::CloseAll()
{
    // Has to come before m_contextMenu is cleared, because Close compares the mouse capture with
    // it.
    Close();
    if (m_contextMenu) {
        m_contextMenu->m_menuBar = nullptr;
    }
    m_contextMenu = nullptr;
}

bool MenuBar::IsMouseOverOpenMenu() const
{
    // A title that is merely highlighted has no list on screen, hence the test of m_active.
    return (m_active && m_openMenu && m_openMenu->ContainsMouse()) ||
           (m_contextMenu && m_contextMenu->ContainsMouse());
}

// Drops the pointers to a menu that is going away, so that none is left dangling in the bar or the
// cursor. The focus is not given back here.
void MenuBar::Forget(const Menu& menu)
{
    if (g_guiManager && g_guiManager->m_cursor.m_capture == &menu) {
        g_guiManager->m_cursor.m_capture = nullptr;
    }
    if (m_openMenu == &menu) {
        m_openMenu = nullptr;
        m_active = false;
    }
    if (m_contextMenu == &menu) {
        m_contextMenu = nullptr;
    }
}

char* MenuBar::HandleCommand(const char*, const char* command, const char*)
{
    if (StringEqualsNoCase(command, "LooseFocus")) {
        CloseAll();
        return nullptr;
    }
    if (Menu* menu = FindMenu(command)) {
        // Unlike hovering, a command shows the list at once, with the first item selected.
        OpenMenu(menu, 0);
        m_active = true;
        TakeFocus();
        return g_nothing;
    }
    return nullptr;
}

// Leaves m_active alone, so the caller decides whether the list is shown or just the title
// highlighted.
void MenuBar::OpenMenu(Menu* menu, int selected)
{
    m_openMenu = menu;
    if (menu) {
        menu->m_selected = selected;
    }
}

Menu* MenuBar::MenuUnderMouse() const
{
    if (!g_inputManager) {
        return nullptr;
    }
    const int x = g_inputManager->m_mouseX;
    const int y = g_inputManager->m_mouseY;
    for (const auto& menu : m_menus) {
        if (menu->m_titleLeft - kTitleHoverMargin <= x &&
            x < menu->m_titleRight + kTitleHoverMargin && y < kTitleBandHeight) {
            return menu.get();
        }
    }
    return nullptr;
}

int MenuBar::IndexOf(const Menu* menu) const
{
    for (size_t i = 0; i < m_menus.size(); ++i) {
        if (m_menus[i].get() == menu) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MenuBar::Advance()
{
    if (!g_inputManager) {
        return;
    }
    TrackAlt();
    if (!g_inputManager->m_windowHasFocus) {
        CloseAll();
    }
    // Esc closes whatever menu is open and goes no further.
    if (g_keyDowns[KeyCode::Esc] && (m_openMenu || m_contextMenu)) {
        g_keyDowns[KeyCode::Esc] = 0;
        CloseAll();
        return;
    }
    if (!m_openMenu) {
        if (g_keyUps[KeyCode::Alt] && m_altState == 1) {
            // Alt pressed and released alone.
            TakeFocus();
            // m_active stays false, so the first title is only highlighted until a key or a click
            // opens its list.
            OpenMenu(m_menus.empty() ? nullptr : m_menus.front().get(), 0);
        } else if (Menu* hover = MenuUnderMouse()) {
            // Hovering highlights the title without taking the focus, so typing still reaches the
            // focused widget.
            m_openMenu = hover;
            RequestRedraw();
        }
    } else if (TrackOpenMenu() && m_openMenu) {
        // A list opened by OpenFromKeys first advances on the next frame, so the key or click that
        // opened it does not also act on its items.
        if (m_active) {
            m_openMenu->Advance();
        } else {
            OpenFromKeys();
        }
    }
    if (m_contextMenu) {
        AdvanceContextMenu();
    }
    // Reset last, because the tests above need to know on the release frame whether Alt was used
    // alone.
    if (g_keyUps[KeyCode::Alt]) {
        m_altState = 0;
    }
}

// Alt counts as used alone until another key or a button goes down while it is held, in the
// same frame included.
void MenuBar::TrackAlt()
{
    const InputManager& input = *g_inputManager;
    if (g_keys[KeyCode::Alt]) {
        if (m_altState == 0) {
            m_altState = 1;
        }
        if (OtherKeyWentDown() || input.m_lmbClicked || input.m_mmbClicked ||
            input.m_rmbClicked) {
            // State 2 lasts until Alt is released, so letting go after Alt+F does not count as Alt
            // alone.
            m_altState = 2;
        }
    } else if (g_keys[KeyCode::Shift] || g_keys[KeyCode::Ctrl]) {
        Close();
    }
}

// Returns false once it has closed everything, which tells Advance to leave the bar's menu alone
// for this frame.
bool MenuBar::TrackOpenMenu()
{
    const InputManager& input = *g_inputManager;
    Menu* hover = MenuUnderMouse();
    if (hover && hover != m_openMenu) {
        RequestRedraw();
    }
    const bool focused = g_guiManager && g_guiManager->m_focus == this;
    if (focused) {
        const int count = static_cast<int>(m_menus.size());
        int index = IndexOf(m_openMenu);
        if (index >= 0) {
            if (g_keyDowns[KeyCode::Left]) {
                --index;
            }
            if (g_keyDowns[KeyCode::Right]) {
                ++index;
            }
            // Wraps at both ends: with 4 menus, Left from 0 gives (-1 + 4) % 4 = 3 and Right from
            // 3 gives (4 + 4) % 4 = 0.
            index = (index + count) % count;
            Menu* next = m_menus[static_cast<size_t>(index)].get();
            // Reopening the same menu would reset its selection to the first item every frame.
            if (next != m_openMenu) {
                OpenMenu(next, 0);
            }
        }
        // Only a moving mouse changes the menu here; one resting on a title would otherwise undo
        // each arrow key at once.
        if (hover && (input.m_mouseVelX != 0 || input.m_mouseVelY != 0)) {
            m_openMenu = hover;
        }
    } else if (hover != m_openMenu && (!m_active || hover)) {
        m_openMenu = hover;
    }

    const bool inside = m_active && m_openMenu && m_openMenu->ContainsMouse();
    if (focused && g_keyUps[KeyCode::Alt] && m_altState == 1) {
        CloseAll();
        return false;
    }
    if (input.m_lmbClicked) {
        if (!hover && !inside) {
            CloseAll();
            return false;
        }
        // Clicking the title of the list on show closes it again.
        if (m_active && hover == m_openMenu) {
            CloseAll();
            return false;
        }
    }
    // Alt alone while a title is merely hovered moves the highlight to the first menu and hands
    // the keys to the bar.
    if (g_keyUps[KeyCode::Alt] && m_altState == 1 && !focused) {
        TakeFocus();
        m_openMenu = m_menus.front().get();
    }
    return true;
}

// A title is highlighted but its list is not shown yet.
void MenuBar::OpenFromKeys()
{
    const InputManager& input = *g_inputManager;
    Menu* hover = MenuUnderMouse();
    if (input.m_lmbClicked && hover) {
        m_openMenu = hover;
        m_active = true;
        // Opened by mouse, the list starts with nothing selected, whereas the keys start at the
        // first item.
        hover->m_selected = -1;
        TakeFocus();
    }
    // Keys open the list only once the bar holds the focus (after Alt alone): otherwise the
    // typing meant for the focused widget would open menus and choose items whenever the
    // mouse rests over a title.
    if (!g_guiManager || g_guiManager->m_focus != this) {
        return;
    }
    for (int i = 0; i < input.m_numKeysTyped; ++i) {
        const int typed = tolower(input.m_keysTyped[i]);
        for (auto& menu : m_menus) {
            if (!menu->m_title.empty() &&
                tolower(static_cast<unsigned char>(menu->m_title[0])) == typed) {
                // When several titles share a first letter, the leftmost one opens.
                OpenMenu(menu.get(), 0);
                m_active = true;
                return;
            }
        }
    }
    if (g_keyDowns[KeyCode::Up] || g_keyDowns[KeyCode::Down] || g_keyDowns[KeyCode::Enter]) {
        m_active = true;
        TakeFocus();
    }
}

void MenuBar::AdvanceContextMenu()
{
    const InputManager& input = *g_inputManager;
    // In a frame with a left or right click the menu does not advance: a click inside is left
    // alone, one outside closes everything.
    if (!input.m_lmbClicked && !input.m_rmbClicked) {
        m_contextMenu->Advance();
    } else if (!m_contextMenu->ContainsMouse()) {
        CloseAll();
    }
}
