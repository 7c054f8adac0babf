#pragma once

#include "config/language_settings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PrefsManager;
class Regex;

// A piece of a line that is drawn in its own colour.
struct HighlighterToken {
    enum Kind {
        LineComment = 0,
        BlockCommentStart = 1,
        BlockCommentEnd = 2,
        Keyword = 3,
        Number = 4,
        String = 5,
        MultilineString = 6,
    };

    int m_length = 0;
    std::string m_text;  // empty for numbers and strings, which the matcher makes
    Kind m_kind = Keyword;
};

// One language read from a syntax file: the file names it applies to, its comment and
// multi-line string markers, its keywords and (as LanguageSettings) its name and its own values
// of settings.
class HighlighterLanguage : public LanguageSettings
{
public:
    HighlighterLanguage();
    ~HighlighterLanguage();
    HighlighterLanguage(const HighlighterLanguage&) = delete;
    HighlighterLanguage& operator=(const HighlighterLanguage&) = delete;

    // Reads a syntax file; per-language setting values take their kind and range from `prefs`.
    // False, after the fatal assertion, when the file cannot be opened.
    bool Load(const char* path, const PrefsManager& prefs);

    // Whether one of the file-name patterns matches the whole name (case-insensitive).
    bool DoesPatternMatchFilename(const char* name) const;

    // The token at `position` of the NUL-terminated `text`, or null. A number or string token is
    // valid only until the next call.
    const HighlighterToken* MatchToken(const char* text, int position) const;
    // 1 when the line leaves the text inside a block comment, -1 when it closes one, else 0.
    // The text ends at its first NUL; the view's form takes a stretch of a line as it is.
    int BlockCommentChange(const char* text) const;
    int BlockCommentChange(std::string_view text) const;
    // 1 when the line holds an odd number of multi-line string delimiters, else 0.
    int TogglesString(const char* text) const;
    int TogglesString(std::string_view text) const;

    std::vector<std::unique_ptr<Regex>> m_filenamePatterns;
    std::vector<HighlighterToken> m_keywords[256];  // by first byte, in file order
    std::unique_ptr<HighlighterToken> m_lineComment;
    std::unique_ptr<HighlighterToken> m_blockCommentStart;
    std::unique_ptr<HighlighterToken> m_blockCommentEnd;
    std::unique_ptr<HighlighterToken> m_multilineString;

private:
    mutable HighlighterToken m_madeToken;  // the number or string token last matched
};

// The languages of "data/syntax" (relative to the current folder), in the order the folder
// listing gives their files.
extern std::vector<std::unique_ptr<HighlighterLanguage>> g_syntaxLanguages;
void LoadLanguages(const PrefsManager& prefs);
// The first language whose patterns accept the file name (the text after the last "/").
HighlighterLanguage* FindLanguageForFile(const char* path);
HighlighterLanguage* FindLanguageByName(const char* name);
