#include "editor/highlighter_language.h"

#include "config/setting.h"
#include "lib/debug_utils.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "system/directory_walker.h"

#include <array>
#include <cstring>
#include <string>

std::vector<std::unique_ptr<HighlighterLanguage>> g_syntaxLanguages;

namespace {

constexpr char kSyntaxFolder[] = "data/syntax";

// The characters a keyword, number or string must follow, and a keyword must be followed by.
// NUL stands for the end of the text. Tabs are absent: the view expands them before asking.
constexpr std::array<bool, 256> MakeDelimiterTable()
{
    std::array<bool, 256> table{};
    for (const char* c = "   <>()[]{}-=+*&%!|,;:"; *c; ++c) {
        table[static_cast<unsigned char>(*c)] = true;
    }
    table[0] = true;
    return table;
}

// A number runs over these: digits, the decimal point, "x" of hexadecimal and the hexadecimal
// letters, which also covers the exponent "e".
constexpr std::array<bool, 256> MakeNumberTable()
{
    std::array<bool, 256> table{};
    for (const char* c = "0123456789.xXabcdefABCDEF"; *c; ++c) {
        table[static_cast<unsigned char>(*c)] = true;
    }
    return table;
}

constexpr std::array<bool, 256> kIsDelimiter = MakeDelimiterTable();
constexpr std::array<bool, 256> kIsNumberChar = MakeNumberTable();

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// Whether `text` begins with the token. strncmp stops at the end of the text, so this never
// reads past the line however short its remainder is.
bool StartsWith(const char* text, const HighlighterToken& token)
{
    return text[0] == token.m_text[0] &&
           strncmp(text, token.m_text.c_str(), static_cast<size_t>(token.m_length)) == 0;
}

}  // namespace

HighlighterLanguage::HighlighterLanguage() = default;

HighlighterLanguage::~HighlighterLanguage() = default;

bool HighlighterLanguage::DoesPatternMatchFilename(const char* name) const
{
    const int length = static_cast<int>(strlen(name));
    int offsets[Regex::kOffsetCount];
    for (const std::unique_ptr<Regex>& pattern : m_filenamePatterns) {
        const int result = pattern->Execute(name, length, 0, offsets, Regex::kOffsetCount);
        // 0 is a match whose groups did not all fit in the offsets.
        if (result >= 0) {
            return true;
        }
        ReleaseAssert(result == Regex::kNoMatch,
                      "HighlighterLanguage::DoesPatternMatchFilename regular expression matching "
                      "error %d\n",
                      result);
    }
    return false;
}

// Called at every position the view reaches while drawing a line, so it allocates nothing and
// compares each position only with what can start there.
const HighlighterToken* HighlighterLanguage::MatchToken(const char* text, int position) const
{
    const char* at = text + position;
    for (const HighlighterToken* marker : {m_lineComment.get(), m_blockCommentStart.get(),
                                           m_blockCommentEnd.get(), m_multilineString.get()}) {
        if (marker && StartsWith(at, *marker)) {
            return marker;
        }
    }

    if (position > 0 && !kIsDelimiter[Byte(at[-1])]) {
        return nullptr;
    }

    if (at[0] >= '0' && at[0] <= '9') {
        int length = 1;
        while (kIsNumberChar[Byte(at[length])]) {
            ++length;
        }
        m_madeToken.m_kind = HighlighterToken::Number;
        m_madeToken.m_length = length;
        return &m_madeToken;
    }

    if (at[0] == '"' || at[0] == '\'') {
        const char* close = strchr(at + 1, at[0]);
        m_madeToken.m_kind = HighlighterToken::String;
        m_madeToken.m_length = static_cast<int>(close ? close + 1 - at : strlen(at));
        return &m_madeToken;
    }

    for (const HighlighterToken& keyword : m_keywords[Byte(at[0])]) {
        if (StartsWith(at, keyword) && kIsDelimiter[Byte(at[keyword.m_length])]) {
            return &keyword;
        }
    }
    return nullptr;
}

int HighlighterLanguage::BlockCommentChange(const char* text) const
{
    return BlockCommentChange(std::string_view(text));
}

// Each marker is searched for once per occurrence: the next start and the next end found are
// kept until the scan passes them, so a line with many of one marker and none of the other is
// read once rather than once per marker.
int HighlighterLanguage::BlockCommentChange(std::string_view text) const
{
    if (!m_blockCommentStart || !m_blockCommentEnd) {
        return 0;
    }
    constexpr size_t kNone = std::string_view::npos;
    const std::string_view startMarker = m_blockCommentStart->m_text;
    const std::string_view endMarker = m_blockCommentEnd->m_text;
    // A start after the line comment is commented out; an end is not, because inside a block
    // comment the line-comment marker means nothing.
    const size_t lineComment = m_lineComment ? text.find(m_lineComment->m_text) : kNone;
    const auto findStart = [&](size_t from) {
        const size_t found = text.find(startMarker, from);
        return found < lineComment ? found : kNone;
    };

    int result = 0;
    size_t start = findStart(0);
    size_t end = text.find(endMarker);
    for (;;) {
        if (start == kNone && end == kNone) {
            return result;
        }
        size_t from = 0;
        if (end != kNone && (start == kNone || start < end)) {
            result = -1;
            from = end + endMarker.size();
        } else {
            result = 1;
            from = start + startMarker.size();
        }
        if (start != kNone && start < from) {
            start = findStart(from);
        }
        if (end != kNone && end < from) {
            end = text.find(endMarker, from);
        }
    }
}

int HighlighterLanguage::TogglesString(const char* text) const
{
    return TogglesString(std::string_view(text));
}

int HighlighterLanguage::TogglesString(std::string_view text) const
{
    if (!m_multilineString) {
        return 0;
    }
    const std::string_view marker = m_multilineString->m_text;
    const size_t lineComment =
        m_lineComment ? text.find(m_lineComment->m_text) : std::string_view::npos;

    int count = 0;
    size_t found = text.find(marker);
    while (found < lineComment) {
        ++count;
        found = text.find(marker, found + 1);
    }
    return count & 1;
}

void LoadLanguages(const PrefsManager& prefs)
{
    DirectoryWalker walker(kSyntaxFolder, false);
    while (const DirectoryEntry* entry = walker.GetNextItem()) {
        if (entry->m_isDirectory) {
            continue;
        }
        const std::string path = std::string(kSyntaxFolder) + "/" + entry->m_name;
        auto language = std::make_unique<HighlighterLanguage>();
        if (language->Load(path.c_str(), prefs)) {
            g_syntaxLanguages.push_back(std::move(language));
        }
    }
}

HighlighterLanguage* FindLanguageForFile(const char* path)
{
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const std::unique_ptr<HighlighterLanguage>& language : g_syntaxLanguages) {
        if (language->DoesPatternMatchFilename(name)) {
            return language.get();
        }
    }
    return nullptr;
}

HighlighterLanguage* FindLanguageByName(const char* name)
{
    for (const std::unique_ptr<HighlighterLanguage>& language : g_syntaxLanguages) {
        if (StringEqualsNoCase(language->m_name.c_str(), name)) {
            return language.get();
        }
    }
    return nullptr;
}
