// user_keys_config.txt: a bad line is skipped with a warning, never a fatal box.
#include "config/keyboard_shortcut_manager.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("user_keys_config.txt", data, size);
    KeyboardShortcutManager keys;
    keys.LoadFile(path.c_str());
    return 0;
}
