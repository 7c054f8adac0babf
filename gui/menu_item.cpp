#include "gui/menu_item.h"

char MenuItem::HotkeyLetter() const
{
    if (m_hotkeyIndex < 0 || static_cast<size_t>(m_hotkeyIndex) >= m_label.size()) {
        return '\0';
    }
    return m_label[static_cast<size_t>(m_hotkeyIndex)];
}
