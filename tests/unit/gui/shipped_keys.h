#pragma once

#include "config/keyboard_shortcut_manager.h"

#include <filesystem>

// The shipped key bindings (data/config_keys.txt) as the editor's bindings for as long as the
// fixture lives. Derive from it before the GUI fixture, so that the bindings are in place when
// the main layout registers the menus' Alt keys.
class ShippedKeys
{
protected:
    ShippedKeys()
    {
        // This file is tests/unit/gui/shipped_keys.h.
        const std::filesystem::path root = std::filesystem::path(__FILE__)
                                               .parent_path()
                                               .parent_path()
                                               .parent_path()
                                               .parent_path();
        m_keys.LoadFile((root / "data" / "config_keys.txt").string().c_str());
        g_keyboardShortcutManager = &m_keys;
    }

    ~ShippedKeys() { g_keyboardShortcutManager = nullptr; }

    KeyboardShortcutManager m_keys;
};
