// Regex::Execute run line by line over generated C source, as a search through a file does,
// beside std::regex over the same lines.

#include "lib/regex.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kLineCount = 100000;
// Contains no special characters, so both engines search for it as plain text.
constexpr const char* kRareLiteral = "FIXME_LATER";
// Letters or underscores ending in "_t", then optional white space and a star. It matches "node_t
// *" and "wchar_t*" in the templates below, but not "size_t index", where no star follows.
constexpr const char* kTypePointer = "[A-Za-z_]+_t\\s*\\*";

// About 100k lines of C-like text; a few hold the rare literal and about one in six a pointer to a
// type named ..._t.
const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = [] {
        // Each "@" is replaced by a number, so that the lines differ. Two of the twelve templates
        // contain a pointer that kTypePointer matches.
        const char* const templates[] = {
            "    int count_@ = 0;",
            "    for (size_t index = 0; index < length_@; ++index) {",
            "static uint32_t HashName@(const char* name, size_t length)",
            "    node_t *next_@ = list->head;",
            "        return result_@;",
            "}",
            "/* Copy block @ into the new buffer before the old one is released. */",
            "    memcpy(buffer + offset_@, source, length);",
            "    const wchar_t* text_@ = GetText(widget);",
            "typedef struct entry_@_s entry_@_t;",
            "    if (flags & FLAG_@ && state->mode != MODE_IDLE) {",
            "",
        };
        constexpr int templateCount = sizeof(templates) / sizeof(templates[0]);
        std::vector<std::string> result;
        result.reserve(kLineCount);
        uint32_t seed = 12345;
        for (int i = 0; i < kLineCount; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The upper bits choose the template, as the low bits of this generator repeat
            // quickly. The first step gives 87628868; shifted by 16 that is 1337, and modulo 12 it
            // is 5, so the first line is "}".
            std::string line = templates[(seed >> 16) % templateCount];
            // The seed does not change within a line, so both names in the typedef line get the
            // same number. The replacement is all digits, so searching again from the same place
            // cannot find it and the loop ends.
            for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
                line.replace(at, 1, std::to_string(seed % 1000));
            }
            if (i % 20011 == 7) {
                line += "  // " + std::string(kRareLiteral) + ": check the bounds";
            }
            result.push_back(std::move(line));
        }
        return result;
    }();
    return lines;
}

// Counts the characters of one pass, without line ends, since the lines are stored without them.
long TotalBytes(const std::vector<std::string>& lines)
{
    long bytes = 0;
    for (const std::string& line : lines) {
        bytes += static_cast<long>(line.size());
    }
    return bytes;
}

void RegexExecuteLines(benchmark::State& state, const char* pattern)
{
    const std::vector<std::string>& lines = Lines();
    Regex regex;
    // A pattern that does not compile skips the benchmark with the engine's own message instead of
    // timing a search that cannot work.
    if (!regex.Compile(pattern, false)) {
        state.SkipWithError(regex.ErrorText());
        return;
    }
    int offsets[Regex::kOffsetCount];
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& line : lines) {
            const int result = regex.Execute(line.data(), static_cast<int>(line.size()), 0,
                                             offsets, Regex::kOffsetCount);
            // Counts lines, not occurrences: a result of 0 or more adds one, however often the
            // pattern occurs in the line.
            matches += result >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    // One pass's bytes times the iterations gives the throughput. This is worked out after the
    // loop, so it is not timed.
    state.SetBytesProcessed(state.iterations() * TotalBytes(lines));
    state.counters["matching_lines"] = static_cast<double>(matches);
}

// The peer: std::regex (ECMAScript grammar) searching the same lines.
void StdRegexSearchLines(benchmark::State& state, const char* pattern)
{
    const std::vector<std::string>& lines = Lines();
    // Compiled once outside the loop, as in RegexExecuteLines, so only searching is compared. A
    // malformed pattern throws here.
    const std::regex regex(pattern);
    std::cmatch match;
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& line : lines) {
            const bool found =
                std::regex_search(line.data(), line.data() + line.size(), match, regex);
            matches += found ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(lines));
    state.counters["matching_lines"] = static_cast<double>(matches);
}

// Each pattern is run through both engines over the same lines, so their matching_lines counters
// can be compared.
BENCHMARK_CAPTURE(RegexExecuteLines, rare_literal, kRareLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StdRegexSearchLines, rare_literal, kRareLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RegexExecuteLines, type_pointer, kTypePointer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StdRegexSearchLines, type_pointer, kTypePointer)->Unit(benchmark::kMillisecond);

}  // namespace
