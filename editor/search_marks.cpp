/*
 * Keeps one compiled search and walks its matches along a single line of text. Set must succeed
 * before ForEachMatch reports anything; it switches marking off first, so a pattern that fails to
 * compile leaves no marks from the earlier search. ForEachMatch then searches from the end of one
 * match to the next.
 */
#include "editor/search_marks.h"

#include "document/document.h"
#include "editor/document_finder.h"

SearchMarks g_searchMarks;

bool SearchMarks::Set(const std::string& findText, bool regularExpression, bool matchCase,
                      bool wholeWord, Document::Encoding encoding)
{
    m_active = false;
    if (findText.empty()) {
        return false;
    }
    if (!CompileFindText(m_regex, findText, regularExpression, matchCase, encoding)) {
        return false;
    }
    m_wholeWord = wholeWord;
    m_active = true;
    return true;
}

void SearchMarks::ForEachMatch(std::string_view line,
                               const std::function<void(int, int)>& mark) const
{
    if (!m_active || line.empty()) {
        return;
    }
    const int length = static_cast<int>(line.size());
    int offsets[Regex::kOffsetCount];
    int start = 0;
    // Empty matches use up the count too, so a pattern that matches emptily at each place stops
    // after kMaxPerLine steps.
    for (int count = 0; count < kMaxPerLine && start <= length; ++count) {
        const int result = MatchInLine(m_regex, line.data(), length, start, offsets,
                                       Regex::kOffsetCount, m_wholeWord);
        if (result <= 0) {
            return;
        }
        if (offsets[1] > offsets[0]) {
            mark(offsets[0], offsets[1]);
        }
        // An empty match is never taken twice at the same place.
        if (offsets[1] > offsets[0]) {
            start = offsets[1];
        } else if (offsets[0] < length) {
            start = StepPastCharacter(m_regex, line, offsets[0]);
        } else {
            return;
        }
    }
}
