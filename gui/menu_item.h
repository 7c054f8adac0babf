#pragma once

#include <functional>
#include <optional>
#include <string>

// One line of a drop-down or context menu. An item without a command is drawn as a separator
// and cannot be chosen.
struct MenuItem {
    std::string m_label;  // empty for a separator
    std::optional<std::string> m_object;
    std::optional<std::string> m_command;
    int m_hotkeyIndex = -1;  // the underlined letter's index in the label
    std::optional<std::string> m_shortcutText;  // the bound key, as "Ctrl+S"
    std::optional<std::string> m_arguments;
    int m_y = 0;  // offset from the top of the menu's item area, in pixels

    bool HasCommand() const { return m_command.has_value(); }
    bool HasHotkey() const { return m_hotkeyIndex >= 0; }
    // The letter the hotkey underlines; meaningful only with a hotkey inside the label.
    char HotkeyLetter() const;
};

// How an item shows at the moment it is drawn or chosen: a greyed item cannot be chosen, and an
// item may show another label with its own hotkey while a state lasts ("Stop Recording").
struct MenuItemState {
    bool m_enabled = true;
    std::string m_label;
    int m_hotkeyIndex = -1;

    char HotkeyLetter() const;
};

// The rules for items whose state changes; set by the application. Without them, and for an
// item they leave alone (answering nullopt), the item is enabled and shows its own label.
extern std::function<std::optional<MenuItemState>(const MenuItem&)> g_menuItemStateRules;

MenuItemState GetMenuItemState(const MenuItem& item);
