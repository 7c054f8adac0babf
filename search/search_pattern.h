#pragma once

#include "lib/regex.h"

#include <string>
#include <string_view>

// The find text compiled for searching files, with what makes a search through a whole buffer
// of lines fast: the expression matched one line at a time, as the document's search matches
// it, and a quick way to skip the lines where it cannot match. It is compiled for single-byte
// text and, when the find text is UTF-8, for UTF-8 text too; each call says which a file is.
// One SearchPattern belongs to one thread at a time.
class SearchPattern
{
public:
    // The find text as it stands for a regular expression, otherwise every character the
    // engine treats specially escaped; caseless unless matchCase. False with the engine's
    // message in *error when it does not compile; an empty find text is "Nothing to find".
    // A file that is not UTF-8 is searched for `singleByteText` instead, unless that is empty:
    // the find text as single-byte characters.
    bool Compile(const std::string& findText, bool regularExpression, bool matchCase,
                 std::string* error, const std::string& singleByteText = std::string());

    // Whether a file must be known to be UTF-8 before it is searched: a regular expression,
    // whole words or a caseless non-ASCII text can find other lines in UTF-8 than in single
    // bytes, and so can a text whose single-byte form differs. A literal text otherwise finds
    // the same lines either way (its bytes never start or end inside a valid sequence), so it
    // needs no look at the file first.
    bool DependsOnEncoding(bool wholeWord) const;
    // Whether a caseless plain text holds "k" or "s", which in UTF-8 also match KELVIN SIGN
    // and LONG S: a file that holds one of those (HoldsNonAsciiCasePartner) must be known to be
    // UTF-8 to be searched as the document searches it; any other is searched as bytes.
    bool FoldsBeyondAscii() const { return m_foldsBeyondAscii; }

    // One match of the expression in a line (no line end), as MatchInLine has it.
    int MatchLine(std::string_view line, int start, int* offsets, bool wholeWord,
                  bool utf8) const;

    // The offset of the first byte at or after `from` in `text` where a match may start or
    // lie: no line before the line that holds it can match. `text.size()` when no line after
    // `from` can match; a negative engine error when the quick search gave up.
    long FindCandidate(std::string_view text, size_t from, bool utf8) const;
    // Whether a candidate is sure to be a match in its line: a plain text, found by the
    // expression itself over the buffer, needs no second look unless whole words are wanted.
    bool CandidatesAreMatches(bool wholeWord, bool utf8) const
    {
        return m_plainText && For(utf8).useBuffer && !wholeWord;
    }

private:
    struct Compiled {
        Regex line;
        // The same expression over many lines at once, where it can only match where one of
        // the lines matches: unset for expressions that look beyond a line's ends.
        Regex buffer;
        bool useBuffer = false;
        int requiredByte = -1;  // a byte every match holds, when there is no buffer search
    };

    bool CompileFor(Compiled& compiled, const std::string& expression, bool caseless,
                    Regex::Text text, std::string* error);
    const Compiled& For(bool utf8) const
    {
        return utf8 && m_hasUtf8 ? m_utf8 : (m_hasSingleByte ? m_singleByte : m_bytes);
    }

    Compiled m_bytes;       // the find text's bytes, where the encoding makes no difference
    Compiled m_utf8;        // for a UTF-8 file
    Compiled m_singleByte;  // for any other file, when its find text is not the same
    bool m_hasUtf8 = false;
    bool m_hasSingleByte = false;
    bool m_plainText = false;  // the find text taken as it stands, not as an expression
    bool m_caselessNonAscii = false;
    bool m_foldsBeyondAscii = false;
};

// Whether text holds a character whose caseless partner is an ASCII letter: KELVIN SIGN (k) or
// LONG S (s), in UTF-8.
bool HoldsNonAsciiCasePartner(std::string_view text);

// The expression a find text stands for: the text itself for a regular expression, otherwise
// the text with every character the engine treats specially escaped.
std::string FindTextExpression(const std::string& findText, bool regularExpression);

// How a find text's expression reads the text it searches: as UTF-8 in UTF-8 text, unless the
// find text itself is not UTF-8 (then it can only stand for those bytes); as bytes otherwise.
Regex::Text SearchTextMode(bool utf8Text, const std::string& findText);

// Whether an expression matched over a buffer of whole lines finds a match wherever one line
// alone would: true unless it can look past a line's ends, move its reported start or keep
// what it took of the next line (anchors to the subject, "$" before a CR LF, lookaround, \K,
// atomic groups, possessive quantifiers, verbs, options that turn multiline off).
bool MatchesLineByLineInABuffer(const std::string& expression);
