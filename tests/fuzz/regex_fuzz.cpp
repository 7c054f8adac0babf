// User regular expressions and replacement texts, with the engine's limits on. The input is
// "flags pattern NUL subject NUL replacement": a refused pattern says where, a match lies
// inside the subject, and a replacement either expands or says why not.
#include "fuzz_input.h"
#include "lib/regex.h"
#include "search/replacement_expansion.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

std::string Part(const std::string& text, size_t* from)
{
    const size_t end = text.find('\0', *from);
    const std::string part = text.substr(*from, end == std::string::npos ? std::string::npos : end - *from);
    *from = end == std::string::npos ? text.size() : end + 1;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    if (size == 0) {
        return 0;
    }
    const unsigned flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t at = 0;
    const std::string pattern = Part(text, &at);
    const std::string subject = Part(text, &at);
    const std::string replacement = Part(text, &at);

    Regex regex;
    if (!regex.Compile(pattern.c_str(), (flags & 1) != 0, (flags & 2) != 0,
                       (flags & 4) != 0 ? Regex::Text::Utf8 : Regex::Text::Bytes)) {
        if (regex.ErrorOffset() < 0 || static_cast<size_t>(regex.ErrorOffset()) > pattern.size()) {
            std::fprintf(stderr, "fuzz: the error offset lies outside the pattern\n");
            std::abort();
        }
        return 0;
    }
    regex.RequiredByte();
    int offsets[Regex::kOffsetCount];
    const int length = static_cast<int>(subject.size());
    int start = 0;
    // Every match in turn, as replace-all walks them.
    for (int round = 0; round < 64 && start <= length; ++round) {
        const int found = regex.Execute(subject.data(), length, start, offsets, Regex::kOffsetCount);
        if (found < 0) {
            if (found != Regex::kNoMatch) {
                Regex::MatchErrorText(found);
            }
            break;
        }
        if (offsets[0] < start || offsets[1] < offsets[0] || offsets[1] > length) {
            std::fprintf(stderr, "fuzz: a match outside the subject\n");
            std::abort();
        }
        std::string expanded;
        std::string error;
        if (!ExpandReplacement(replacement, found, offsets, subject.data(), &expanded, &error) &&
            (error.empty() || !expanded.empty())) {
            std::fprintf(stderr, "fuzz: a refused replacement without its reason\n");
            std::abort();
        }
        start = offsets[1] > offsets[0] ? offsets[1] : offsets[1] + 1;
    }
    return 0;
}
