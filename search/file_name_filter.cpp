/*
 * Turns a typed list of globs into compiled expressions and tests file names against them. Set
 * replaces the whole list, and Matches goes through it in typed order until one expression covers
 * the name. With an empty list no name matches, so a caller for whom no filter means every file
 * has to handle that itself.
 */
#include "search/file_name_filter.h"

#include "lib/string_utils.h"

#include <cstring>

namespace {

constexpr size_t kMaxGlobLength = 999;
constexpr char kSeparators[] = ":;, ";

}  // namespace

void FileNameFilter::Set(const std::string& text, std::vector<std::string>* errors)
{
    m_globs.clear();
    size_t position = 0;
    while (position < text.size()) {
        const size_t start = text.find_first_not_of(kSeparators, position);
        if (start == std::string::npos) {
            break;
        }
        size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        position = end;
        const std::string glob = text.substr(start, end - start);
        if (glob.size() > kMaxGlobLength) {
            errors->push_back("File name filter too long (1000 char limit)");
            // The globs before the long one stay in force; those after it are not looked at.
            return;
        }
        // Anchored, so that only a match of the whole name counts.
        char converted[kMaxGlobLength + 1];
        GlobToRegex(glob.c_str(), converted, static_cast<int>(sizeof converted));
        // The group makes the anchor apply to the whole converted glob, even if it holds
        // alternatives.
        const std::string expression = std::string("(?:") + converted + ")\\z";
        auto compiled = std::make_unique<Regex>();
        if (!compiled->Compile(expression.c_str(), true)) {
            errors->push_back(
                "Regular expression compilation failed in UpdateFilterList (glob was " + glob +
                ")");
            continue;
        }
        m_globs.push_back(std::move(compiled));
    }
}

bool FileNameFilter::Matches(const char* name) const
{
    const int length = static_cast<int>(std::strlen(name));
    for (const auto& glob : m_globs) {
        int offsets[Regex::kOffsetCount];
        const int result = glob->Execute(name, length, 0, offsets, Regex::kOffsetCount);
        // The anchor ties down only the end, so the start is checked here: a match from 1 to 6 in
        // "ab.cpp" is refused.
        if (result >= 0 && offsets[0] == 0 && offsets[1] == length) {
            return true;
        }
    }
    return false;
}
