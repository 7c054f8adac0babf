#pragma once

#include <functional>

// Where buttons and tick boxes register their Alt hotkeys. A binding made here sends `command`
// to the receiver `objectName` when the key goes down with Alt held, while the focused widget is
// that receiver or holds it.
using AltHotkeyRegistrar =
    std::function<void(int keyCode, const char* objectName, const char* command)>;

// When set, takes every registration in place of the editor's key bindings.
extern AltHotkeyRegistrar g_registerAltHotkey;

// Hands the binding to g_registerAltHotkey when it is set, else adds it to the editor's key
// bindings (g_keyboardShortcutManager); with neither it goes nowhere. A key code outside 0..255
// is not a key and is dropped.
void RegisterAltHotkey(int keyCode, const char* objectName, const char* command);
