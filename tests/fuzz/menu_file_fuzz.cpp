// user_menus_config.txt: a bad line is skipped with a warning, never a fatal box, and the menus
// read can be laid out.
#include "config/keyboard_shortcut_manager.h"
#include "fuzz_input.h"
#include "gui/menu_bar.h"
#include "gui/menu_file_reader.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("user_menus_config.txt", data, size);
    KeyboardShortcutManager keys;
    g_keyboardShortcutManager = &keys;
    {
        MenuBar bar(nullptr);
        bar.m_userFilePath = FuzzFolder() + "/unused_user_menus.txt";
        LoadMenuFile(bar, path.c_str());
    }
    g_keyboardShortcutManager = nullptr;
    return 0;
}
