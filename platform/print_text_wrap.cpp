#include "platform/print_text_wrap.h"

#include "lib/utf8.h"

#include <algorithm>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The line's characters, one string each, with the tabs expanded to spaces.
std::vector<std::string> ExpandedCharacters(std::string_view text, int tabSize)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const Utf8Char character = DecodeUtf8(text.data() + i, text.size() - i);
        if (text[i] == '\t') {
            const size_t stop = (characters.size() / static_cast<size_t>(tabSize) + 1) *
                                static_cast<size_t>(tabSize);
            characters.resize(stop, " ");
        } else if (character.valid) {
            characters.emplace_back(text.substr(i, static_cast<size_t>(character.length)));
        } else {
            characters.emplace_back(kReplacement);
        }
        i += static_cast<size_t>(character.length);
    }
    return characters;
}

std::string Join(std::vector<std::string>::const_iterator first,
                 std::vector<std::string>::const_iterator last)
{
    std::string row;
    for (auto it = first; it != last; ++it) {
        row += *it;
    }
    return row;
}

}  // namespace

std::vector<std::string> WrapPrintLine(std::string_view text, int tabSize, int columns)
{
    const std::vector<std::string> characters = ExpandedCharacters(text, std::max(tabSize, 1));
    const size_t width = static_cast<size_t>(std::max(columns, 1));
    std::vector<std::string> rows;
    size_t start = 0;
    while (characters.size() - start > width) {
        // A space just past the width still breaks the row there.
        size_t space = start + width;
        while (space > start && characters[space] != " ") {
            --space;
        }
        if (space > start) {
            rows.push_back(Join(characters.begin() + static_cast<long>(start),
                                characters.begin() + static_cast<long>(space)));
            start = space + 1;
        } else {
            rows.push_back(Join(characters.begin() + static_cast<long>(start),
                                characters.begin() + static_cast<long>(start + width)));
            start += width;
        }
    }
    if (start < characters.size() || rows.empty()) {
        rows.push_back(Join(characters.begin() + static_cast<long>(start), characters.end()));
    }
    return rows;
}
