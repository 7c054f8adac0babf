/*
 * Works out how an item shows at this moment: the application's rules answer first, and without an
 * answer the item keeps its own label and hotkey and is enabled if it has a command.
 */
#include "gui/menu_item.h"

std::function<std::optional<MenuItemState>(const MenuItem&)> g_menuItemStateRules;

namespace {

char LetterAt(const std::string& label, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= label.size()) {
        return '\0';
    }
    return label[static_cast<size_t>(index)];
}

}  // namespace

char MenuItem::HotkeyLetter() const
{
    return LetterAt(m_label, m_hotkeyIndex);
}

char MenuItemState::HotkeyLetter() const
{
    return LetterAt(m_label, m_hotkeyIndex);
}

MenuItemState GetMenuItemState(const MenuItem& item)
{
    // Items without a command never reach the rules, so a separator stays disabled.
    if (item.HasCommand() && g_menuItemStateRules) {
        if (std::optional<MenuItemState> state = g_menuItemStateRules(item)) {
            return *std::move(state);
        }
    }
    return MenuItemState{item.HasCommand(), item.m_label, item.m_hotkeyIndex};
}
