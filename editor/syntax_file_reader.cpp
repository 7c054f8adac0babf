// Reading a language from its syntax file.

#include "editor/highlighter_language.h"

#include "config/prefs_manager.h"
#include "config/setting.h"
#include "lib/debug_utils.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "lib/text_file_reader.h"

#include <cstring>
#include <string>

namespace {

using MarkerMember = std::unique_ptr<HighlighterToken> HighlighterLanguage::*;

struct MarkerKey {
    const char* key;
    MarkerMember member;
    HighlighterToken::Kind kind;
};

constexpr MarkerKey kMarkerKeys[] = {
    {"LineComment", &HighlighterLanguage::m_lineComment, HighlighterToken::LineComment},
    {"BlockCommentStart", &HighlighterLanguage::m_blockCommentStart,
     HighlighterToken::BlockCommentStart},
    {"BlockCommentEnd", &HighlighterLanguage::m_blockCommentEnd, HighlighterToken::BlockCommentEnd},
    {"MultilineString", &HighlighterLanguage::m_multilineString, HighlighterToken::MultilineString},
};

void ReportError(const TextFileReader& reader, const char* path)
{
    ReleaseAssert(false, "Syntax file '%s' contains an error on line %d", path, reader.m_lineNum);
}

// The reader keeps the quotes of a quoted token. They only let a marker or keyword hold
// separators; the text to match is what lies between them.
std::string Unquoted(const char* token)
{
    const size_t length = strlen(token);
    if (length >= 2 && token[0] == '"' && token[length - 1] == '"' && token[length - 2] != '\\') {
        return std::string(token + 1, length - 2);
    }
    return token;
}

// In a multi-line string delimiter a backslash only keeps a quote from opening a quoted token;
// none is part of the delimiter.
std::string WithoutBackslashes(std::string text)
{
    std::erase(text, '\\');
    return text;
}

HighlighterToken MakeToken(std::string text, HighlighterToken::Kind kind)
{
    HighlighterToken token;
    token.m_length = static_cast<int>(text.size());
    token.m_text = std::move(text);
    token.m_kind = kind;
    return token;
}

// A file-name pattern is a glob: "." stands for itself and "*" for any run of characters.
void AddFilenamePattern(HighlighterLanguage& language, const char* glob)
{
    // "*" and "." each become two characters, so twice the glob's length always fits.
    std::string converted(strlen(glob) * 2 + 1, '\0');
    GlobToRegex(glob, converted.data(), static_cast<int>(converted.size()));
    std::string expression = "^";
    expression.append(converted.c_str());
    expression.append("$");

    auto pattern = std::make_unique<Regex>();
    if (!pattern->Compile(expression.c_str(), true)) {
        ReleaseAssert(false, "PCRE couldn't compile the regular expression '%s'",
                      expression.c_str());
        return;
    }
    language.m_filenamePatterns.push_back(std::move(pattern));
}

// Every line up to "EndMarker" gives its first token as a keyword. Blank and comment lines
// are passed over, as everywhere else in the file, so a list can be laid out in groups.
void ReadKeywords(HighlighterLanguage& language, TextFileReader& reader, const char* path)
{
    while (reader.ReadLine()) {
        const char* token = reader.GetNextToken();
        if (!token) {
            continue;
        }
        if (StringEqualsNoCase(token, "EndMarker")) {
            return;
        }
        std::string word = Unquoted(token);
        if (word.empty()) {
            ReportError(reader, path);
            continue;
        }
        const auto firstByte = static_cast<unsigned char>(word[0]);
        language.m_keywords[firstByte].push_back(
            MakeToken(std::move(word), HighlighterToken::Keyword));
    }
}

// The language's own value of the setting `key`, kept under "key.<language name>". A key that
// names no setting is passed over: syntax files may be shared with versions that know more
// settings. False when the line holds no value.
bool ReadSettingValue(HighlighterLanguage& language, const char* key, TextFileReader& reader,
                      const PrefsManager& prefs)
{
    const std::string name = std::string(key) + "." + language.m_name;
    Setting* setting = language.m_settings.GetData(name.c_str(), nullptr);
    std::unique_ptr<Setting> created;
    if (!setting) {
        created.reset(prefs.CreateSettingFor(name.c_str()));
        if (!created) {
            return true;
        }
        setting = created.get();
    }

    const char* value = reader.GetRestOfLine();
    if (!value || !*value) {
        return false;
    }
    // An out-of-range value is clamped, which is all a syntax file's typing slip deserves.
    setting->FromString(value);
    if (created) {
        language.m_settings.PutData(name.c_str(), created.release());
    }
    return true;
}

// False when a key that needs a value has none.
bool ReadKeyLine(HighlighterLanguage& language, const char* key, TextFileReader& reader,
                 const PrefsManager& prefs)
{
    for (const MarkerKey& marker : kMarkerKeys) {
        if (!StringEqualsNoCase(key, marker.key)) {
            continue;
        }
        const char* token = reader.GetNextToken();
        std::string text = token ? Unquoted(token) : std::string();
        if (marker.kind == HighlighterToken::MultilineString) {
            text = WithoutBackslashes(std::move(text));
        }
        // An empty marker would match everywhere without moving the view on.
        if (text.empty()) {
            return false;
        }
        language.*marker.member =
            std::make_unique<HighlighterToken>(MakeToken(std::move(text), marker.kind));
        return true;
    }

    if (StringEqualsNoCase(key, "LanguageName")) {
        const char* name = reader.GetNextToken();
        if (!name) {
            return false;
        }
        language.m_name = name;
        return true;
    }
    if (StringEqualsNoCase(key, "FilenamePattern")) {
        const char* glob = reader.GetNextToken();
        if (!glob) {
            return false;
        }
        AddFilenamePattern(language, glob);
        return true;
    }
    return ReadSettingValue(language, key, reader, prefs);
}

}  // namespace

bool HighlighterLanguage::Load(const char* path, const PrefsManager& prefs)
{
    TextFileReader reader(path);
    if (!reader.IsOpen()) {
        ReleaseAssert(false, "Couldn't open syntax file '%s' for reading", path);
        return false;
    }
    reader.SetSeparators(" \t=");

    while (reader.ReadLine()) {
        const char* key = reader.GetNextToken();
        if (!key) {
            continue;
        }
        if (reader.LineWasCut()) {
            ReportError(reader, path);
            continue;
        }
        if (StringEqualsNoCase(key, "keywords")) {
            ReadKeywords(*this, reader, path);
        } else if (!ReadKeyLine(*this, key, reader, prefs)) {
            ReportError(reader, path);
        }
    }
    return true;
}
