// recent_files.txt: at most the described number of names are read, and they save and read
// back the same, but for names the file cannot keep, which are left out.
#include "editor/recent_files.h"
#include "editor/store_paths.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("recent_files.txt", data, size);
    const std::string again = FuzzFolder() + "/recent_files-again.txt";
    RecentFiles recent;
    recent.Load(path.c_str());
    if (recent.Paths().size() > static_cast<size_t>(RecentFiles::kMaxFiles)) {
        std::fprintf(stderr, "fuzz: more recent files than the list holds\n");
        std::abort();
    }
    if (!recent.Save(again.c_str())) {
        std::abort();
    }
    RecentFiles reread;
    reread.Load(again.c_str());
    std::vector<std::string> kept;
    for (const std::string& name : recent.Paths()) {
        if (IsStorablePath(name)) {
            kept.push_back(name);
        }
    }
    if (reread.Paths() != kept) {
        std::fprintf(stderr, "fuzz: the saved list reads back differently\n");
        std::abort();
    }
    return 0;
}
