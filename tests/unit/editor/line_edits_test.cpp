// The line and word editing commands: comment toggling at the indentation, unindenting,
// duplicating and moving lines, deleting words, and the indentation Enter gives a line that
// stays blank.

#include "editor/highlighter_language.h"
#include "unit/editor/document_commands_fixture.h"

#include <memory>

namespace {

class LineEditsTest : public DocumentCommandsFixture
{
protected:
    LineEditsTest()
    {
        m_cLike.m_name = "CLike";
        m_cLike.m_lineComment = std::make_unique<HighlighterToken>();
        m_cLike.m_lineComment->m_text = "//";
        m_cLike.m_lineComment->m_length = 2;
    }

    struct Row {
        const char* before;
        const char* after;
    };

    // Each row on a fresh document: the command once, then Undo back to the text before.
    template <size_t Count>
    void Check(const char* command, const Row (&rows)[Count])
    {
        for (const Row& row : rows) {
            Open(row.before);
            m_doc->m_language = &m_cLike;
            const std::string before = Text();
            Send(command);
            EXPECT_EQ(Show(), row.after) << command << " on " << row.before;
            Send("Undo");
            EXPECT_EQ(Text(), before) << "undo of " << command << " on " << row.before;
        }
    }

    HighlighterLanguage m_cLike;
};

}  // namespace

TEST_F(LineEditsTest, ToggleCommentLinesWorksAtTheIndentation)
{
    SetSetting("TabSize", 4);
    const Row rows[] = {
        // Without a selection, the cursor's line; the cursor stays on its text.
        {"    a();|", "    // a();|"},
        {"    // a();|", "    a();|"},
        {"    //a();|\nb", "    a();|\nb"},
        // A block is commented at its least indented line, blank lines left alone.
        {"^    a();\n        b();\n\n|c", "^    // a();\n    //     b();\n\n|c"},
        {"^    // a();\n    //     b();\n|c", "^    a();\n        b();\n|c"},
        // A tab and four spaces stand at the same column.
        {"^\ta\n    b|", "^\t// a\n    // b|"},
        // Only when every line is commented do the markers go.
        {"^// a\nb|", "^// // a\n// b|"},
        {"^// a\n|b", "^a\n|b"},
        {"^  // a\n  b|", "^  // // a\n  // b|"},
    };
    Check("ToggleCommentLines", rows);

    Open("  |");
    m_doc->m_language = &m_cLike;
    Send("ToggleCommentLines");  // a blank line: nothing
    EXPECT_EQ(Text(), "  ");
    Open("a|");
    Send("ToggleCommentLines");  // no language, no marker
    EXPECT_EQ(Text(), "a");
}

TEST_F(LineEditsTest, UnindentLinesTakesTheCursorsLineWithoutASelection)
{
    SetSetting("TabSize", 4);
    const Row rows[] = {
        {"        a|", "    a|"},
        {"\t\ta|", "\ta|"},
        {"  |  a", "|a"},
        {"      |a", "  |a"},
        // A selection unindents as UnindentBlock does.
        {"  o^ne\n    tw|o", "^one\ntwo|"},
    };
    Check("UnindentLines", rows);

    Open("a|");
    Send("UnindentLines");
    EXPECT_EQ(Show(), "a|");
}

TEST_F(LineEditsTest, DuplicateLinesPutsTheCopyBelowAndMovesOntoIt)
{
    const Row rows[] = {
        {"a|b\nc", "ab\na|b\nc"},
        {"x\ny|", "x\ny\ny|"},
        {"^a\nb\n|c", "a\nb\n^a\nb\n|c"},
        {"a^b\nc|d", "ab\ncd\na^b\nc|d"},
    };
    Check("DuplicateLines", rows);
}

TEST_F(LineEditsTest, MoveLinesSwapsWithTheNeighbourAndKeepsTheSelection)
{
    const Row down[] = {
        {"a|\nb\nc", "b\na|\nc"},
        {"^a\nb\n|c\nd", "c\n^a\nb\n|d"},
        {"a\nb^c|\nd", "a\nd\nb^c|"},
        // A selection ending at the last line's start moves the line above it only.
        {"^a\n|b", "b\n^a|"},
    };
    Check("MoveLinesDown", down);
    const Row up[] = {
        {"a\nb|\nc", "b|\na\nc"},
        {"a\n^b\nc|", "^b\nc|\na"},
        {"a\n^b\n|c", "^b\n|a\nc"},
    };
    Check("MoveLinesUp", up);

    Open("a|\nb");
    Send("MoveLinesUp");
    EXPECT_EQ(Show(), "a|\nb");
    Open("a\nb|");
    Send("MoveLinesDown");
    EXPECT_EQ(Show(), "a\nb|");
}

TEST_F(LineEditsTest, DeleteWordTakesWhatAWordMovePassesOver)
{
    const Row left[] = {
        {"foo bar|", "foo |"},
        {"foo |", "|"},
        {"x = foo_bar|;", "x = |;"},
        {"a\n|b", "a|b"},
        // Words of any script, by whole characters.
        {"x gr\xc3\xb6\xc3\x9f" "e|", "x |"},
        {"a^bc|d", "a|d"},
    };
    Check("DeleteWordLeft", left);
    const Row right[] = {
        {"|foo bar", "|bar"},
        {"foo|  bar", "foo|bar"},
        {"|\xc3\xa9t\xc3\xa9 x", "|x"},
        {"a|\n  b", "a|b"},
        {"a|bc^d", "a|d"},
    };
    Check("DeleteWordRight", right);

    Open("|a");
    Send("DeleteWordLeft");
    EXPECT_EQ(Show(), "|a");
    Open("a|");
    Send("DeleteWordRight");
    EXPECT_EQ(Show(), "a|");
}

TEST_F(LineEditsTest, EnterLeavesNoIndentationOnALineLeftBlank)
{
    SetSetting("TabSize", 4);
    SetSetting("TabsAsSpaces", 1);
    const struct {
        const char* command;  // after Enter at the end of the line; null for a second Enter
        const char* after;
    } rows[] = {
        {nullptr, "    a\n\n    |"},
        {"CursorUp", "    |a\n"},
        {"CursorTop", "|    a\n"},
        {"CursorLeft", "    a\n   | "},  // still on the line: kept
    };
    for (const auto& row : rows) {
        Open("    a|");
        Type("\r");
        if (row.command) {
            Send(row.command);
        } else {
            Type("\r");
        }
        EXPECT_EQ(Show(), row.after) << (row.command ? row.command : "Enter");
    }

    // A line typed on keeps what it holds, and so does a line Enter did not indent.
    Open("    a|");
    Type("\rb");
    Send("CursorUp");
    EXPECT_EQ(Text(), "    a\n    b");
    Open("    a|\n  ");
    Type("\r");
    Send("CursorBottom");
    Send("CursorTop");
    EXPECT_EQ(Text(), "    a\n\n  ");

    // Enter and the unindenting undo as one step each.
    Open("    a|");
    Type("\r");
    Type("\r");
    Send("Undo");
    EXPECT_EQ(Text(), "    a\n    ");
}
