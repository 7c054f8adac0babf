#pragma once

#include "document/document.h"
#include "lib/regex.h"

#include <functional>
#include <string>
#include <string_view>

// The matches of the find bar's last search in the document, which the current document view
// marks with a soft background in its visible lines. The find bar sets them after each search
// and clears them when it closes. Main thread only.
class SearchMarks
{
public:
    // At most this many matches are marked on one line.
    static constexpr int kMaxPerLine = 200;

    // The find text as the find bar compiles it: as it stands for a regular expression,
    // otherwise literally, for a document in `encoding`. False, and nothing marked, when it does
    // not compile or is empty.
    bool Set(const std::string& findText, bool regularExpression, bool matchCase, bool wholeWord,
             Document::Encoding encoding);
    void Clear() { m_active = false; }
    bool IsActive() const { return m_active; }

    // Each non-empty match of the line, left to right, as (start, end) indices. An error of the
    // engine ends the line's marks.
    void ForEachMatch(std::string_view line, const std::function<void(int, int)>& mark) const;

private:
    Regex m_regex;
    bool m_wholeWord = false;
    bool m_active = false;
};

extern SearchMarks g_searchMarks;
