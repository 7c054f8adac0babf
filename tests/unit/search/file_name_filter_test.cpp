/*
 * Feeds lists of globs to a filter and checks how many were kept, which names they match and what
 * errors were reported.
 */
#include "search/file_name_filter.h"

#include <gtest/gtest.h>

TEST(FileNameFilter, GlobsSplitOnSeparatorsAndMatchWholeNamesInAnyCase)
{
    struct Case {
        const char* filters;
        int count;
        const char* name;
        bool matches;
    };
    // A list of separators alone holds no glob and matches nothing. The question mark lets the
    // character before it be absent, so a?b matches b.
    const Case cases[] = {
        {"*.cpp;*.h  *.txt", 3, "x.txt", true},
        {"*.cpp;*.h  *.txt", 3, "x.c", false},
        {"*.c", 1, "x.cpp", false},
        {"*.c", 1, "x.c", true},
        {"*.c", 1, "xc", false},
        {"*.CPP", 1, "Main.cpp", true},
        {"a?b", 1, "b", true},
        {",:; ,", 0, "x", false},
        {"*", 1, "anything.at.all", true},
        {"[;*.h", 1, "x.h", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.filters) + " " + row.name);
        FileNameFilter filter;
        std::vector<std::string> errors;
        filter.Set(row.filters, &errors);
        EXPECT_EQ(filter.Count(), row.count);
        EXPECT_EQ(filter.Matches(row.name), row.matches);
    }
}

TEST(FileNameFilter, AGlobThatDoesNotCompileIsLeftOutAndATooLongOneEndsTheList)
{
    FileNameFilter filter;
    std::vector<std::string> errors;
    // The [ is dropped and *.h kept. The next glob has 1003 characters, over the limit of 1000, so
    // reading stops there and *.txt is not reached.
    filter.Set("[;*.h;*.c" + std::string(1000, 'a') + ";*.txt", &errors);
    EXPECT_EQ(filter.Count(), 1);
    EXPECT_TRUE(filter.Matches("x.h"));
    EXPECT_FALSE(filter.Matches("x.txt"));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Regular expression compilation failed in UpdateFilterList (glob was [)",
                          "File name filter too long (1000 char limit)"}));
}
