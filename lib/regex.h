#pragma once

#include <memory>
#include <string>

// A compiled regular expression (Perl syntax) over single-byte or UTF-8 text. The one place the
// program talks to the regular-expression engine.
class Regex
{
public:
    // Offsets are pairs (start, end) of the whole match and then of each group; an array of 30
    // holds the whole match and nine groups, as every caller passes.
    static constexpr int kOffsetCount = 30;
    static constexpr int kNoMatch = -1;

    // How the text is read: a byte is a character, or UTF-8, where a character is a whole
    // sequence, \w and caseless matching know every script's letters, and a byte that belongs to
    // no valid sequence matches nothing (not even "."), so no match takes part of a character.
    enum class Text { Bytes, Utf8 };

    Regex();
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // False when the pattern does not compile; ErrorText and ErrorOffset then say why and where.
    // With `multiline`, "^" and "$" also match after and before each line feed in the text. For
    // UTF-8 text the pattern must be valid UTF-8 and "\C" (one byte) is refused.
    bool Compile(const char* pattern, bool caseless, bool multiline = false,
                 Text text = Text::Bytes);
    bool IsCompiled() const;
    bool IsUtf8() const { return m_utf8; }
    const char* ErrorText() const;
    int ErrorOffset() const;

    // Matches `text` (`length` bytes, NULs allowed) from byte `start`. Returns the number of
    // offset pairs set (1 + the highest group that took part) when it matches; 0 when it matches
    // but `offsetCount` is too small for every group that took part (30 offsets: more than
    // nine groups); kNoMatch when it does not match; another negative number for an engine
    // error. Only the first two thirds of `offsets` receive pairs; unset groups read -1.
    int Execute(const char* text, int length, int start, int* offsets, int offsetCount) const;

    // A byte every match contains (the last the engine is sure of), or -1 when there is none.
    // A letter may stand for either of its cases.
    int RequiredByte() const;

    // What an engine error from Execute means, for the user: "the expression needs too much
    // backtracking" when a pattern ran into the matching limits, otherwise the engine's text.
    static std::string MatchErrorText(int error);

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;
    std::string m_errorText;
    int m_errorOffset = 0;
    bool m_utf8 = false;
};
