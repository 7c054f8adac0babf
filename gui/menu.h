#pragma once

#include "gui/menu_item.h"
#include "gui/widget.h"

#include <string>
#include <vector>

class MenuBar;

// A list of items: one of the menu bar's drop-down menus, or a context menu that a widget owns
// and shows through the menu bar. Its rectangle is the list's; the title's extent in the bar is
// kept apart, and the list hangs from m_titleLeft.
//
// A context menu is built once by its owner and opened where it should appear:
//     Menu menu("DocView Context Menu", this);
//     menu.AddItem("Cut", "CurrentDoc", "Cut", nullptr, 2);
//     ...
//     OpenContextMenuAt(menu, mouseX, mouseY);  // from gui/menu_bar.h
class Menu : public Widget
{
public:
    // Named by its title; 20 x 20, no items, nothing selected.
    Menu(const char* title, Widget* parent);
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Shows beside the item the key bound to the same object, command and arguments. A new
    // item is laid out at the next SetRect.
    void AddItem(MenuItem item);
    // A shorthand for the common case; a null command makes a separator.
    void AddItem(const char* label, const char* object, const char* command,
                 const char* arguments = nullptr, int hotkeyIndex = -1);
    // A line with no command.
    void AddSeparator();

    // The first item whose hotkey letter is `character`, ignoring case; null when none.
    MenuItem* FindItemByHotkey(char character);
    // The same among the items that can be chosen now, by the hotkeys they show now.
    MenuItem* FindChoosableByHotkey(char character);
    bool ContainsMouse() const;
    // Places the list's top-left at (x, y) and sizes it to its items; the size given is not
    // used.
    void SetRect(int left, int top, int width, int height) override;
    void LayoutItems();
    int MenuWidth() const;
    int MenuHeight() const;
    // The index of the choosable item under the mouse, -1 for none.
    int ItemUnderMouse() const;

    // Chooses the item: the menus close, then its command goes out with the sender "MenuItem".
    // The item's texts are copied first, since the receiver may destroy the menu.
    void Activate(const MenuItem& item);

    void Advance() override;
    void Render() override;

    int m_titleLeft = 0;
    int m_titleRight = 0;
    std::string m_title;
    std::vector<MenuItem> m_items;
    int m_shortcutWidth = 0;
    int m_selected = -1;
    // The bar that shows this menu, or null; it is told when the menu goes.
    MenuBar* m_menuBar = nullptr;

private:
    void StepSelection(int step);
    void DrawItem(const MenuItem& item, int x0, int y, int width) const;
};
