/*
 * Gives fuzz targets a scratch folder for their files and answers diagnostic boxes in place of a
 * user. InstallFuzzDiagnostics sets the flag that AnswerBox reads, so it belongs before the code
 * under test. Trouble with the folder or with writing a file aborts the run.
 */
#include "fuzz_input.h"

#include "lib/debug_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace
{

bool g_fatalIsFinding = true;

bool AnswerBox(const char* caption, const char* text, bool question)
{
    if (question && g_fatalIsFinding) {
        std::fprintf(stderr, "fuzz: fatal assertion \"%s\": %s\n", caption, text);
        std::abort();
    }
    // No to the question: go on. Later assertions stay live for the next input.
    g_releaseAssertsSilenced = false;
    // False is the answer to plain messages as well as to questions.
    return false;
}

struct Folder {
    Folder()
    {
        // A folder in memory where there is one: the savers flush every file to its disk.
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        // The error_code overload makes a missing /dev/shm a plain false instead of an exception.
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
                ? memory
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "scrivlet-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern afterwards holds the real folder
        // name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& FuzzFolder()
{
    // Made on the first call and shared by all inputs of the process; the destructor runs at
    // normal exit, not after abort().
    static const Folder folder;
    return folder.path;
}

std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Tested after close(), so a failed final flush is caught along with a failed open or write.
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::string ReadFuzzFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void InstallFuzzDiagnostics(bool fatalIsFinding)
{
    g_fatalIsFinding = fatalIsFinding;
    g_releaseAssertsSilenced = false;
    SetDiagnosticReporter(AnswerBox);
}
