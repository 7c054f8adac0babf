#pragma once

#include "lib/regex.h"

#include <string>
#include <string_view>

// The find text compiled for searching files, with what makes a search through a whole buffer
// of lines fast: the expression matched one line at a time, as the document's search matches
// it, and a quick way to skip the lines where it cannot match. One SearchPattern belongs to one
// thread at a time.
class SearchPattern
{
public:
    // The find text as it stands for a regular expression, otherwise every character the
    // engine treats specially escaped; caseless unless matchCase. False with the engine's
    // message in *error when it does not compile; an empty find text is "Nothing to find".
    bool Compile(const std::string& findText, bool regularExpression, bool matchCase,
                 std::string* error);

    // One match of the expression in a line (no line end), as MatchInLine has it.
    int MatchLine(std::string_view line, int start, int* offsets, bool wholeWord) const;

    // The offset of the first byte at or after `from` in `text` where a match may start or
    // lie: no line before the line that holds it can match. `text.size()` when no line after
    // `from` can match; a negative engine error when the quick search gave up.
    long FindCandidate(std::string_view text, size_t from) const;
    // Whether a candidate is sure to be a match in its line: a plain text, found by the
    // expression itself over the buffer, needs no second look unless whole words are wanted.
    bool CandidatesAreMatches(bool wholeWord) const { return m_plainText && m_useBuffer && !wholeWord; }

private:
    Regex m_line;
    // The same expression over many lines at once, where it can only match where one of the
    // lines matches: unset for expressions that look beyond a line's ends.
    Regex m_buffer;
    bool m_useBuffer = false;
    bool m_plainText = false;  // the find text taken as it stands, not as an expression
    int m_requiredByte = -1;  // a byte every match holds, when there is no buffer search
};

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
