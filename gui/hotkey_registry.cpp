#include "gui/hotkey_registry.h"

AltHotkeyRegistrar g_registerAltHotkey;

void RegisterAltHotkey(int keyCode, const char* objectName, const char* command)
{
    if (keyCode < 0 || keyCode > 255 || !g_registerAltHotkey) {
        return;
    }
    g_registerAltHotkey(keyCode, objectName, command);
}
