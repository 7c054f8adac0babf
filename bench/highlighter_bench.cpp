// Tokenising real C++ (the editor's own sources) the way the view does while drawing: a call of
// HighlighterLanguage::MatchToken at every position it reaches. Beside it, the same walk with
// an unbucketed matcher that tries every keyword at every word start.

#include "config/prefs_manager.h"
#include "editor/highlighter_language.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLineCount = 100000;
// The characters that may stand on either side of a keyword in the naive matcher. Dot, slash and
// quotes are not among them, so a word straight after a dot is not tried as a keyword.
constexpr char kDelimiters[] = "   <>()[]{}-=+*&%!|,;:";

// Both matchers take their keywords from this list: one through the generated syntax file, the
// other directly.
constexpr const char* kKeywords[] = {
    "alignas", "auto", "bool", "break", "case", "catch", "char", "class", "const", "constexpr",
    "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "extern",
    "false", "float", "for", "friend", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "nullptr", "operator", "override", "private", "protected", "public",
    "return", "short", "signed", "sizeof", "static", "static_cast", "struct", "switch",
    "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned",
    "using", "virtual", "void", "volatile", "while", "#include", "#pragma", "#define",
};

// About 100k lines: the sources under app/, lib/, document/ and platform/ in name order, repeated,
// with tabs expanded as the view expands them.
const std::vector<std::string>& Lines()
{
    // The files are read once, on the first call; WalkLines makes that call before its timed loop,
    // so disk access is not measured.
    static const std::vector<std::string> lines = [] {
        std::vector<std::filesystem::path> files;
        for (const char* folder : {"app", "lib", "document", "platform"}) {
            const std::filesystem::path root = std::filesystem::path(SCRIVLET_SOURCE_DIR) / folder;
            // The iterator throws if the folder does not exist.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                const std::string extension = entry.path().extension().string();
                if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                    files.push_back(entry.path());
                }
            }
        }
        // Directory iteration has no defined order; sorting gives the same text on each run.
        std::sort(files.begin(), files.end());

        std::vector<std::string> source;
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                std::string expanded;
                for (const char c : line) {
                    // Pads to the next multiple of 4, counted in the expanded text: after 6
                    // characters a tab adds 2 spaces, after 8 it adds 4.
                    expanded.append(c == '\t' ? std::string(4 - expanded.size() % 4, ' ')
                                              : std::string(1, c));
                }
                source.push_back(std::move(expanded));
            }
        }

        std::vector<std::string> result;
        result.reserve(kLineCount);
        // The index wraps round the source until there are kLineCount lines. With no source lines
        // the loop must not start, as the modulus would be zero; the result is then empty.
        for (size_t i = 0; !source.empty() && result.size() < kLineCount; ++i) {
            result.push_back(source[i % source.size()]);
        }
        return result;
    }();
    return lines;
}

// Writes one keyword per line between the "keywords" and "EndMarker" lines.
std::string SyntaxFileText()
{
    std::string text =
        "LanguageName cpp\n"
        "FilenamePattern *.cpp\n"
        "FilenamePattern *.h\n"
        "LineComment //\n"
        "BlockCommentStart /*\n"
        "BlockCommentEnd */\n"
        "keywords\n";
    for (const char* keyword : kKeywords) {
        // "#" would start a comment in the syntax file.
        text += keyword[0] == '#' ? std::string("\\") + keyword : std::string(keyword);
        text += "\n";
    }
    return text + "EndMarker\n";
}

// The language, read from a syntax file written for the run.
std::unique_ptr<HighlighterLanguage> LoadCppLanguage()
{
    std::random_device random;
    // The random suffix keeps runs going on at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("scrivlet-highlighter-bench-" + std::to_string(random()));
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before Load reads it.
    std::ofstream(path) << SyntaxFileText();
    PrefsManager prefs;
    auto language = std::make_unique<HighlighterLanguage>();
    language->Load(path.c_str(), prefs);
    std::filesystem::remove(path);
    return language;
}

// Steps through each line with `match`, which returns the length of the token at a position, or 0
// for none. A token is jumped over whole; otherwise the walk moves one character. In "int x" a
// match of 3 at position 0 leads to positions 3, 4 and the end, with one token counted. A returned
// length must not reach past the terminating null, or the loop would read beyond the line.
template <class Matcher>
void WalkLines(benchmark::State& state, const Matcher& match)
{
    const std::vector<std::string>& lines = Lines();
    long tokens = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reported at the end is for one pass over the lines
        // and does not grow with the number of iterations.
        tokens = 0;
        for (const std::string& line : lines) {
            const char* text = line.c_str();
            for (int position = 0; text[position];) {
                const int length = match(text, position);
                if (length > 0) {
                    ++tokens;
                    position += length;
                } else {
                    ++position;
                }
            }
        }
        benchmark::DoNotOptimize(tokens);
    }
    // kIsRate divides the value by the elapsed time, so it has to be the total over all
    // iterations.
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(lines.size()),
        benchmark::Counter::kIsRate);
    state.counters["tokens"] = static_cast<double>(tokens);
}

void HighlighterMatchTokenLines(benchmark::State& state)
{
    const std::unique_ptr<HighlighterLanguage> language = LoadCppLanguage();
    WalkLines(state, [&language](const char* text, int position) {
        const HighlighterToken* token = language->MatchToken(text, position);
        // A null token becomes length 0, which tells WalkLines to move on by one character.
        return token ? token->m_length : 0;
    });
}

bool IsDelimiter(char c)
{
    // The end of the line counts as a delimiter, so a keyword that ends the line still matches.
    return c == '\0' || strchr(kDelimiters, c) != nullptr;
}

// The peer: the same rules with every marker and keyword tried in turn at each position.
void NaiveMatcherLines(benchmark::State& state)
{
    const std::vector<std::string> markers = {"//", "/*", "*/"};
    const std::vector<std::string> keywords(std::begin(kKeywords), std::end(kKeywords));
    WalkLines(state, [&](const char* text, int position) {
        const char* at = text + position;
        // Markers come before the word-start test, so a comment is found even straight after a
        // letter, as in "x//".
        for (const std::string& marker : markers) {
            if (strncmp(at, marker.c_str(), marker.size()) == 0) {
                return static_cast<int>(marker.size());
            }
        }
        // Inside a word nothing else may match: in "print" the "int" is passed over because "r"
        // stands before it. The test on the position comes first, so at[-1] is not read at the
        // start of the line.
        if (position > 0 && !IsDelimiter(at[-1])) {
            return 0;
        }
        if (at[0] >= '0' && at[0] <= '9') {
            // Takes the longest run of these characters: 4 for "0x7F;", but 2 for "10u". The casts
            // to int are needed because all the returns of the lambda must have the same type.
            return static_cast<int>(strspn(at, "0123456789.xXabcdefABCDEF"));
        }
        if (at[0] == '"' || at[0] == '\'') {
            // A string runs to the next quote of the same kind, both quotes included, so 'a' has
            // length 3. An unclosed one takes the rest of the line.
            const char* close = strchr(at + 1, at[0]);
            return static_cast<int>(close ? close + 1 - at : strlen(at));
        }
        for (const std::string& keyword : keywords) {
            // The delimiter test makes the order of the list unimportant: at "double x" the entry
            // "do" fits but is followed by "u", so the search goes on to "double". It is evaluated
            // only after the keyword has matched, so the index stays within the line.
            if (strncmp(at, keyword.c_str(), keyword.size()) == 0 &&
                IsDelimiter(at[keyword.size()])) {
                return static_cast<int>(keyword.size());
            }
        }
        return 0;
    });
}

BENCHMARK(HighlighterMatchTokenLines)->Unit(benchmark::kMillisecond);
BENCHMARK(NaiveMatcherLines)->Unit(benchmark::kMillisecond);

}  // namespace
