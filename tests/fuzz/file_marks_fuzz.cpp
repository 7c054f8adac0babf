// The bookmark and breakpoint stores (one reader): whatever the file holds, each file's marks
// are lines from 0, ascending and each once, and what is read saves and reads back as the same
// marks, but for entries a save drops (older than their lifetime, or a name the file cannot
// keep).
#include "editor/file_marks.h"
#include "editor/store_paths.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Marks = std::vector<std::pair<std::string, std::vector<int>>>;

Marks MarksOf(const FileMarksStore& store, bool keptBySave)
{
    const int64_t now = static_cast<int64_t>(time(nullptr));
    Marks marks;
    for (const auto& entry : store.Entries()) {
        if (keptBySave && (entry->m_stamp <= now - kFileMarksLifetimeSeconds ||
                           !IsStorablePath(entry->m_path, "#\""))) {
            continue;
        }
        std::vector<int> lines;
        for (int i = 0; i < entry->m_lines.Size(); ++i) {
            const int line = entry->m_lines.GetData(i);
            if (line < 0 || (!lines.empty() && line <= lines.back())) {
                std::fprintf(stderr, "fuzz: %s has its marks out of order or below line 0\n",
                             entry->m_path.c_str());
                std::abort();
            }
            lines.push_back(line);
        }
        marks.emplace_back(entry->m_path, std::move(lines));
    }
    return marks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("bookmarks.txt", data, size);
    const std::string again = FuzzFolder() + "/bookmarks-again.txt";
    FileMarksStore store;
    store.Load(path.c_str());
    for (const auto& entry : store.Entries()) {
        store.FindNext(entry->m_path.c_str(), 0, 1 << 30);
        store.HasMark(entry->m_path.c_str(), 0);
    }
    store.Save(again.c_str());
    FileMarksStore reread;
    reread.Load(again.c_str());
    if (MarksOf(reread, false) != MarksOf(store, true)) {
        std::fprintf(stderr, "fuzz: the saved marks read back differently\n");
        std::abort();
    }
    return 0;
}
