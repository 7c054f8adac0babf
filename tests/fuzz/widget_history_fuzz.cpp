// widget_history.txt: whatever the file holds, reading never raises a fatal box, a value set
// survives a save, and saving what a save wrote writes the same file again.
#include "config/widget_history.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

std::string ReadAndSave(const std::string& path)
{
    {
        WidgetHistory history(path.c_str());
        if (history.GetInt("FuzzTargetNumber", 0) != 7) {
            std::fprintf(stderr, "fuzz: a value set before the save was lost\n");
            std::abort();
        }
        history.Save();
    }
    return ReadFuzzFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("widget_history.txt", data, size);
    {
        WidgetHistory history(path.c_str());
        history.GetInt("FindBarWhole", 0);
        history.GetString("FindBarText", "");
        history.SetInt("FuzzTargetNumber", 7);
        history.Save();
    }
    const std::string once = ReadAndSave(path);
    if (ReadAndSave(path) != once) {
        std::fprintf(stderr, "fuzz: a second save of the history wrote other lines\n");
        std::abort();
    }
    return 0;
}
