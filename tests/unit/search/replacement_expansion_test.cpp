/*
 * Feeds ExpandReplacement a ready-made match and compares its return value, text and error for
 * valid and invalid replacements.
 */
#include "lib/regex.h"
#include "search/replacement_expansion.h"

#include <gtest/gtest.h>

TEST(ReplacementExpansion, FillsInGroupsAndBackslashes)
{
    // (a)(b) matched on "ab": three pairs, the whole match and two groups.
    const int offsets[Regex::kOffsetCount] = {0, 2, 0, 1, 1, 2};
    struct Row {
        const char* replacement;
        const char* expanded;
        const char* error;
    };
    // Three pairs allow \0 to \2. "\12" is read as group 12, not as group 1 followed by a "2", so
    // it fails.
    const Row rows[] = {
        {"<\\1>", "<a>", ""},
        {"\\2\\1-\\0", "ba-ab", ""},
        {"\\\\", "\\", ""},
        {"a\\qb\\", "a\\qb\\", ""},
        {"x\\3y", "", "Regular expression didn't capture enough substrings for \\3 to be valid"},
        {"\\12", "", "Regular expression didn't capture enough substrings for \\12 to be valid"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.replacement);
        // Old text shows that a failure empties the output.
        std::string expanded = "left over";
        std::string error;
        EXPECT_EQ(ExpandReplacement(row.replacement, 3, offsets, "ab", &expanded, &error),
                  *row.error == '\0');
        EXPECT_EQ(expanded, row.expanded);
        EXPECT_EQ(error, row.error);
    }
}
