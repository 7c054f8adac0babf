#pragma once

#include <functional>

// Where buttons and tick boxes register their Alt hotkeys: the key bindings fill it in once
// they exist; until then a registration goes nowhere. A binding made here sends `command` to
// the receiver `objectName` when the key goes down with Alt held, while the focused widget is
// that receiver or holds it.
using AltHotkeyRegistrar =
    std::function<void(int keyCode, const char* objectName, const char* command)>;

extern AltHotkeyRegistrar g_registerAltHotkey;

// Hands the binding to g_registerAltHotkey; a key code outside 0..255 is not a key and is
// dropped.
void RegisterAltHotkey(int keyCode, const char* objectName, const char* command);
