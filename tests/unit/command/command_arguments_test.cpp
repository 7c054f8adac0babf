/*
 * Feeds argument texts to the three lookups that pull a boolean, a number or a quoted string out
 * of a command's arguments. Each test walks a table and compares the answer, with null text among
 * its rows. The first two lookups take a default to return when the key is missing; the quoted one
 * gives an empty string.
 */
#include "command/command_arguments.h"

#include <gtest/gtest.h>

TEST(CommandArguments, BoolItemMustBeTheLastItemAndIsFoundInsideLongerWords)
{
    struct Row {
        const char* arguments;
        bool expected;  // with the default false; the default true is checked where it applies
        // Set where no item is found, so the answer must follow whichever default the caller
        // passes.
        bool usesDefault;
    };
    const Row rows[] = {
        {"select=true", true, false},
        {"select=TRUE", true, false},
        {"select=true x=1", false, false},
        {"select", false, true},
        {"reselect=true", true, false},
        {"select =true", false, true},
        {"x=1 select=false", false, false},
        {"", false, true},
        {nullptr, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments ? row.arguments : "(null)");
        EXPECT_EQ(GetBoolArg(row.arguments, "select", false), row.expected);
        // The second default tells a found false from a missing item: "select=true x=1" stays
        // false, while a bare "select" turns true.
        EXPECT_EQ(GetBoolArg(row.arguments, "select", true), row.usesDefault ? true : row.expected);
    }
}

TEST(CommandArguments, IntItemReadsTheLeadingDecimalNumber)
{
    struct Row {
        const char* arguments;
        const char* key;
        int expected;
    };
    const Row rows[] = {
        {"x=12,y=5", "y", 5},
        {"x=12,y=5", "x", 12},
        {"line= -40 col=2", "line", -40},
        {"line=abc", "line", 0},
        {"line", "line", 99},
        {"colour=1 col=2", "col", 99},  // only the first occurrence counts, and it is no item
        {nullptr, "line", 99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments ? row.arguments : "(null)");
        // No row holds 99, so "line=abc" giving 0 shows that an item without digits still counts
        // as present.
        EXPECT_EQ(GetIntArg(row.arguments, row.key, 99), row.expected);
    }
}

TEST(QuotedArgument, ValuesEndAtAQuote)
{
    const struct {
        const char* arguments;
        const char* key;
        const char* value;
    } cases[] = {
        {"prompt='Find:' initialText='abc'", "prompt", "Find:"},
        {"prompt='Find:' initialText='abc'", "initialText='", "abc"},
        {"prompt=\"  Go to:\"", "prompt", "Go to:"},
        {"prompt='unfinished", "prompt", "unfinished"},
        {"Name:", "prompt", ""},
        {nullptr, "prompt", ""},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(GetQuotedArg(item.arguments, item.key), item.value)
            << (item.arguments ? item.arguments : "(none)") << " / " << item.key;
    }
}
