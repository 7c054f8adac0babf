// opened_files.prj: whatever the file holds, every entry has a path and a line from 0, and the
// list read writes and reads back the same, but for names the file cannot keep.
#include "editor/opened_files.h"
#include "editor/store_paths.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

bool Same(const std::vector<OpenedFile>& a, const std::vector<OpenedFile>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_path != b[i].m_path || a[i].m_line != b[i].m_line) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("opened_files.prj", data, size);
    const std::string again = FuzzFolder() + "/opened_files-again.prj";
    const std::vector<OpenedFile> files = ReadOpenedFiles(path.c_str());
    for (const OpenedFile& file : files) {
        if (file.m_path.empty() || file.m_line < 0) {
            std::fprintf(stderr, "fuzz: an entry without a path or with a line below 0\n");
            std::abort();
        }
    }
    if (!WriteOpenedFiles(again.c_str(), files)) {
        std::abort();
    }
    std::vector<OpenedFile> kept;
    for (const OpenedFile& file : files) {
        if (IsStorablePath(file.m_path)) {
            kept.push_back(file);
        }
    }
    if (!Same(ReadOpenedFiles(again.c_str()), kept)) {
        std::fprintf(stderr, "fuzz: the saved list reads back differently\n");
        std::abort();
    }
    return 0;
}
