#pragma once

#include "gui/menu.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

// The strip along the top of the window: one title per drop-down menu and the frame rate at
// the right. It owns the keyboard handling of menus (Alt alone, Alt with a title's first
// letter, the arrows, Enter, hotkey letters) and shows the context menus other widgets own.
// While a menu takes the keyboard the bar holds the focus, and closing gives it back.
class MenuBar : public Widget
{
public:
    explicit MenuBar(Widget* parent);
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Reads the standard menu file and the user's (creating the user's when missing), lists
    // the recent files at the bottom of the File menu and lays the titles out.
    void LoadMenus(const char* standardFilePath = "data/config_menus.txt");
    // Registers Alt with the title's first character as a global binding that opens it.
    void AddMenu(std::unique_ptr<Menu> menu);
    Menu* FindMenu(const char* title);
    void LayoutMenus();

    // Shows a menu that its owner has placed with SetRect(x, y, ...); the bar takes the focus.
    // The menu must stay alive while it is shown (a menu that goes is forgotten).
    void OpenContextMenu(Menu& menu);
    void TakeFocus();
    void Close();
    void CloseAll();
    bool IsMouseOverOpenMenu() const;
    // Called by a menu as it goes.
    void Forget(const Menu& menu);

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    void Advance() override;
    void Render() override;

    std::vector<std::unique_ptr<Menu>> m_menus;
    Menu* m_openMenu = nullptr;
    bool m_active = false;
    Widget* m_focusBeforeMenu = nullptr;
    Menu* m_contextMenu = nullptr;
    int m_altState = 0;  // 0 idle, 1 Alt went down alone, 2 Alt was used with another key
    std::string m_userFilePath;

private:
    void AddRecentFiles();
    void OpenMenu(Menu* menu, int selected);
    Menu* MenuUnderMouse() const;
    int IndexOf(const Menu* menu) const;
    void TrackAlt();
    // Each returns false when the menus closed and the pass ends.
    bool TrackOpenMenu();
    void OpenFromKeys();
    void AdvanceContextMenu();
    void RenderTitles() const;
};

// The user's own menu file in the home folder.
std::string UserMenusFilePath();

// Places the menu with its top-left at (x, y) and shows it through the widget "MenuBar"; a
// fatal assertion when there is no menu bar.
void OpenContextMenuAt(Menu& menu, int x, int y);
