// Syntax files: a bad line raises the syntax-file error box (and the reader goes on), and the
// language read colours any text without reading past it.
#include "config/prefs_manager.h"
#include "editor/highlighter_language.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PrefsManager* prefs = [] {
        auto* made = new PrefsManager;  // lives as long as the process, as the editor's does
        made->AddDefaults();
        return made;
    }();
    InstallFuzzDiagnostics(false);
    const std::string path = WriteFuzzFile("fuzz.txt", data, size);
    HighlighterLanguage language;
    if (!language.Load(path.c_str(), *prefs)) {
        return 0;
    }
    language.DoesPatternMatchFilename("main.cpp");
    // The file's own bytes make a line full of its markers and keywords.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.substr(0, text.find('\0'));
    for (size_t position = 0; position < line.size(); ++position) {
        language.MatchToken(line.c_str(), static_cast<int>(position));
    }
    language.BlockCommentChange(line.c_str());
    language.BlockCommentChange(std::string_view(text));
    language.TogglesString(line.c_str());
    language.TogglesString(std::string_view(text));
    return 0;
}
