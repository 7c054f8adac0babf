#pragma once

#include <string>
#include <utility>
#include <vector>

// The pages a print takes, as the user writes them: "all" (or nothing) for every page, else
// page numbers and ranges separated by commas, "1-3,5", where a range open at its end ("4-")
// goes on to the last page.
class PageRanges
{
public:
    // False, leaving the ranges as they were, for text that is not a page range.
    bool Parse(const std::string& text);
    bool Contains(int page) const;
    // Whether every page of the ranges comes before `page`.
    bool AllBefore(int page) const;

private:
    std::vector<std::pair<int, int>> m_ranges;  // first, last; empty: every page
};
