#include "search/search_pattern.h"

#include "document/document.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

// Where in text[from..] either case of a byte first stands.
size_t FindByte(std::string_view text, size_t from, int byte)
{
    const unsigned char lower = static_cast<unsigned char>(tolower(byte));
    const unsigned char upper = static_cast<unsigned char>(toupper(byte));
    const char* begin = text.data() + from;
    const size_t length = text.size() - from;
    const void* found = memchr(begin, lower, length);
    size_t at = found ? static_cast<size_t>(static_cast<const char*>(found) - begin) : length;
    if (upper != lower) {
        found = memchr(begin, upper, at);
        if (found) {
            at = static_cast<size_t>(static_cast<const char*>(found) - begin);
        }
    }
    return from + at;
}

}  // namespace

std::string FindTextExpression(const std::string& findText, bool regularExpression)
{
    if (regularExpression) {
        return findText;
    }
    const std::unique_ptr<char[]> escaped(EscapeRegex(findText.c_str()));
    return escaped.get();
}

Regex::Text SearchTextMode(bool utf8Text, const std::string& findText)
{
    return utf8Text && IsValidUtf8(findText) ? Regex::Text::Utf8 : Regex::Text::Bytes;
}

bool MatchesLineByLineInABuffer(const std::string& expression)
{
    // Anchors to the subject and "$" (which fails before a CR LF), lookaround and \K, which
    // look past a line's ends or move the reported start; atomic groups and possessive
    // quantifiers, which keep what they took of the next line and so fail where the line alone
    // matches; verbs; and what can hide a possessive "+" from this list: quoting and comments.
    for (const char* risky : {"$", "\\A", "\\z", "\\Z", "\\G", "\\K", "\\Q", "\\E", "(?=", "(?!",
                              "(?<=", "(?<!", "(?*", "(?<*", "(?>", "(?#", "(*", "*+", "++", "?+",
                              "}+"}) {
        if (expression.find(risky) != std::string::npos) {
            return false;
        }
    }
    // Options that make "^" match only at the start of the buffer ("(?-m)", "(?^)") or that
    // let white space stand between a quantifier and its "+" ("(?x)").
    for (size_t at = expression.find("(?"); at != std::string::npos;
         at = expression.find("(?", at + 2)) {
        size_t end = at + 2;
        while (end < expression.size() && isalpha(static_cast<unsigned char>(expression[end]))) {
            ++end;
        }
        const std::string_view letters(expression.data() + at + 2, end - at - 2);
        if (letters.find('x') != std::string_view::npos ||
            (end < expression.size() && (expression[end] == '-' || expression[end] == '^'))) {
            return false;
        }
    }
    return true;
}

bool SearchPattern::Compile(const std::string& findText, bool regularExpression, bool matchCase,
                            std::string* error, const std::string& singleByteText)
{
    m_hasUtf8 = false;
    m_hasSingleByte = false;
    m_plainText = !regularExpression;
    m_caselessNonAscii = false;
    m_foldsBeyondAscii = false;
    if (findText.empty()) {
        *error = "Nothing to find";
        return false;
    }
    const std::string expression = FindTextExpression(findText, regularExpression);
    if (!CompileFor(m_bytes, expression, !matchCase, Regex::Text::Bytes, error)) {
        return false;
    }
    if (SearchTextMode(true, findText) == Regex::Text::Utf8) {
        if (!CompileFor(m_utf8, expression, !matchCase, Regex::Text::Utf8, error)) {
            return false;
        }
        m_hasUtf8 = true;
        if (!singleByteText.empty() && singleByteText != findText) {
            if (!CompileFor(m_singleByte, FindTextExpression(singleByteText, regularExpression),
                            !matchCase, Regex::Text::Bytes, error)) {
                return false;
            }
            m_hasSingleByte = true;
        }
        const auto nonAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
        m_caselessNonAscii =
            !matchCase && std::any_of(findText.begin(), findText.end(), nonAscii);
        m_foldsBeyondAscii = !matchCase && m_plainText &&
                             findText.find_first_of("kKsS") != std::string::npos;
    }
    return true;
}

bool SearchPattern::CompileFor(Compiled& compiled, const std::string& expression, bool caseless,
                               Regex::Text text, std::string* error)
{
    compiled.useBuffer = false;
    compiled.requiredByte = -1;
    if (!compiled.line.Compile(expression.c_str(), caseless, false, text)) {
        *error = compiled.line.ErrorText();
        return false;
    }
    // A byte that is neither a letter, a digit nor a space is rare enough in text that looking
    // for it with memchr and trying only its lines beats running the expression over all of
    // them; otherwise the expression itself runs over the buffer where it safely can.
    compiled.requiredByte = compiled.line.RequiredByte();
    const int required = compiled.requiredByte;
    const bool rareByte = required >= 0 && !isalnum(required) && !isspace(required);
    compiled.useBuffer = !rareByte && MatchesLineByLineInABuffer(expression) &&
                         compiled.buffer.Compile(expression.c_str(), caseless, true, text);
    return true;
}

bool HoldsNonAsciiCasePartner(std::string_view text)
{
    return text.find("\xE2\x84\xAA") != std::string_view::npos ||
           text.find("\xC5\xBF") != std::string_view::npos;
}

bool SearchPattern::DependsOnEncoding(bool wholeWord) const
{
    return m_hasUtf8 && (!m_plainText || wholeWord || m_caselessNonAscii || m_hasSingleByte);
}

int SearchPattern::MatchLine(std::string_view line, int start, int* offsets, bool wholeWord,
                             bool utf8) const
{
    return MatchInLine(For(utf8).line, line.data(), static_cast<int>(line.size()), start,
                       offsets, Regex::kOffsetCount, wholeWord);
}

long SearchPattern::FindCandidate(std::string_view text, size_t from, bool utf8) const
{
    if (from >= text.size()) {
        return static_cast<long>(text.size());
    }
    const Compiled& compiled = For(utf8);
    if (compiled.useBuffer) {
        int offsets[Regex::kOffsetCount];
        const int result = compiled.buffer.Execute(text.data(), static_cast<int>(text.size()),
                                                   static_cast<int>(from), offsets,
                                                   Regex::kOffsetCount);
        if (result == Regex::kNoMatch) {
            return static_cast<long>(text.size());
        }
        return result < 0 ? result : offsets[0];
    }
    if (compiled.requiredByte >= 0) {
        return static_cast<long>(FindByte(text, from, compiled.requiredByte));
    }
    return static_cast<long>(from);
}
