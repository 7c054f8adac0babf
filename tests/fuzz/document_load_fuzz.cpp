// The document loader: any bytes load, and saving what was loaded gives the same bytes back
// when the file keeps to one line ending. A file that mixes them is saved in one style; its
// lines must still read back as they were, but for a line whose own text ends in a carriage
// return, which a line feed after it turns into a DOS ending.
#include "document/document.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Loads the file to its end as the editor does, a slice at a time.
void Load(Document& document, const std::string& path)
{
    if (!document.StartLoad(path.c_str())) {
        std::fprintf(stderr, "fuzz: a regular file did not open: %s\n", document.LoadError().c_str());
        std::abort();
    }
    int percent = 0;
    while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
    }
    if (percent < 0) {
        std::fprintf(stderr, "fuzz: the load failed: %s\n", document.LoadError().c_str());
        std::abort();
    }
}

std::vector<std::string> Lines(Document& document)
{
    std::vector<std::string> lines;
    for (int y = 0; y < document.GetNumLines(); ++y) {
        lines.emplace_back(document.GetLine(y));
    }
    return lines;
}

// Every line break is the same: all LF, or all CR LF.
bool KeepsToOneEnding(const std::string& bytes)
{
    bool lf = false;
    bool crlf = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
                return false;
            }
            crlf = true;
            ++i;
        } else if (bytes[i] == '\n') {
            lf = true;
        }
    }
    return !(lf && crlf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteFuzzFile("loaded.txt", data, size);
    const std::string savedPath = FuzzFolder() + "/saved.txt";
    Document document;
    Load(document, path);
    if (!document.WriteFile(savedPath.c_str())) {
        std::fprintf(stderr, "fuzz: the save failed\n");
        std::abort();
    }
    const std::string saved = ReadFuzzFile(savedPath);
    if (KeepsToOneEnding(bytes) && saved != bytes) {
        std::fprintf(stderr, "fuzz: a load and a save changed the file's bytes\n");
        std::abort();
    }
    const std::vector<std::string> lines = Lines(document);
    for (const std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            return 0;
        }
    }
    Document reloaded;
    Load(reloaded, savedPath);
    if (Lines(reloaded) != lines) {
        std::fprintf(stderr, "fuzz: the saved file reads back as other lines\n");
        std::abort();
    }
    return 0;
}
