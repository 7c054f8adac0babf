/*
 * Recognises bindings whose focus text is "global", ignoring case.
 */
#include "config/keyboard_shortcut.h"

#include "lib/string_utils.h"

bool KeyboardShortcut::IsGlobal() const
{
    return StringEqualsNoCase(m_focus.c_str(), "global");
}
