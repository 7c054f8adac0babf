#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

// A closed range of code points, for the sorted tables that classify characters.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Whether a code point lies in one of a table's ranges; the ranges are sorted and do not overlap.
template <size_t N>
constexpr bool InCodePointRanges(const CodePointRange (&ranges)[N], char32_t codePoint)
{
    const CodePointRange* end = ranges + N;
    const CodePointRange* found =
        std::upper_bound(ranges, end, codePoint, [](char32_t value, const CodePointRange& range) {
            return value < range.first;
        });
    return found != ranges && codePoint <= std::prev(found)->last;
}
