/*
 * Passes an Alt hotkey to the installed registrar or, without one, turns it into an Alt key
 * binding owned by the shortcut manager.
 */
#include "gui/hotkey_registry.h"

#include "config/keyboard_shortcut_manager.h"

#include <memory>

AltHotkeyRegistrar g_registerAltHotkey;

void RegisterAltHotkey(int keyCode, const char* objectName, const char* command)
{
    // Checked before the narrowing to uint8_t below, where 256 would become key 0.
    if (keyCode < 0 || keyCode > 255) {
        return;
    }
    if (g_registerAltHotkey) {
        g_registerAltHotkey(keyCode, objectName, command);
        return;
    }
    if (!g_keyboardShortcutManager) {
        return;
    }
    auto binding = std::make_unique<KeyboardShortcut>();
    binding->m_key = static_cast<uint8_t>(keyCode);
    binding->m_modifiers = KeyModifier::Alt;
    binding->m_object = objectName;
    binding->m_command = command;
    g_keyboardShortcutManager->AddBinding(std::move(binding));
}
