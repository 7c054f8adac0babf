/*
 * Runs typed characters, Backspace, Enter and Delete through a document and checks the text, the
 * cursor and the undo steps that result. In the strings | marks the cursor and ^ the other end of
 * the selection. A test opens such a string, then sets the modes it needs, types, and compares
 * either the marked text or, where only the content matters, the bare text. The later tests do the
 * same in column mode, where one edit acts on several lines.
 */
#include "editor/document_commands.h"
#include "unit/editor/document_commands_fixture.h"

#include <string>

namespace {

using TypingTest = DocumentCommandsFixture;

}  // namespace

TEST_F(TypingTest, TypedCharacters)
{
    // A tab typed as spaces fills up to the next stop, four columns apart here: two spaces after
    // "ab", four after "abcd". In "a^b|c" the selection goes first, so the count starts at column
    // 1 and gives three. Overwriting at a line's end keeps the line break.
    const struct {
        const char* before;
        const char* typed;
        bool tabsAsSpaces;
        bool overwrite;
        const char* after;
    } rows[] = {
        {"a|c", "b", true, false, "ab|c"},
        {"a^bc|d", "x", true, false, "ax|d"},
        {"a|bc", "x", true, true, "ax|c"},
        {"ab|\ncd", "x", true, true, "abx|\ncd"},
        {"a^bc|de", "x", true, true, "ax|de"},  // a replaced selection is all that goes
        {"ab|", "\t", true, false, "ab  |"},
        {"abcd|", "\t", true, false, "abcd    |"},
        {"ab|", "\t", false, false, "ab\t|"},
        {"a^b|c", "\t", true, false, "a   |c"},
        // A selection of whole lines, or over several lines, is not replaced by a tab.
        {"^ab\ncd\n|ef", "\t", true, false, "^ab\ncd\n|ef"},
        {"a^b\nc|d", "\t", false, false, "a^b\nc|d"},
        {"ab\n|cd", "\b", true, false, "ab|cd"},
        {"a^bc|d", "\b", true, false, "a|d"},
        {"|ab", "\b", true, false, "|ab"},
        {"a|b", "\x7f", true, false, "a|b"},
    };
    for (const auto& row : rows) {
        Open(row.before);
        // Set for each row, so that no row depends on the one before it.
        SetSetting("TabsAsSpaces", row.tabsAsSpaces ? 1 : 0);
        m_doc->m_overwrite = row.overwrite;
        Type(row.typed);
        EXPECT_EQ(Show(), row.after) << row.before;
    }
}

TEST_F(TypingTest, EnterKeepsTheIndentationInTabsOrSpaces)
{
    // The indentation of "\t  foo" is 6 columns wide, a tab to 4 and two spaces, so with
    // TabsAsSpaces it becomes six spaces. In "  a| b" the blank after the cursor is dropped, or
    // the new line would be indented by three.
    const struct {
        const char* before;
        bool tabsAsSpaces;
        const char* after;
    } rows[] = {
        {"\t  foo|", false, "\t  foo\n\t  |"},
        {"\t  foo|", true, "\t  foo\n      |"},
        {"  a| b", true, "  a\n  |b"},
        {"  ^ab|c", true, "  \n  |c"},
        {"x|", true, "x\n|"},
    };
    for (const auto& row : rows) {
        Open(row.before);
        SetSetting("TabsAsSpaces", row.tabsAsSpaces ? 1 : 0);
        Type("\r");
        EXPECT_EQ(Show(), row.after) << row.before;
    }
    // The break and the indentation undo together.
    Open("  a|");
    Type("\r");
    Send("Undo");
    EXPECT_EQ(Show(), "  a|");
}

TEST_F(TypingTest, TypingOverASelectionUndoesAsOneStepBackToTheSelectedText)
{
    const struct {
        const char* before;
        const char* typed;
        const char* after;
    } rows[] = {
        {"^line1|", "hello", "hello|"},
        {"a^bc\nde|f", "xy", "axy|f"},
        {"^caf|e", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9|e"},  // characters of two bytes
        {"  ^ab|", "\r", "  \n  |"},  // Enter and its indentation
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        Open(row.before);
        const std::string before = Text();
        Type(row.typed);
        EXPECT_EQ(Show(), row.after);
        // A single Undo must take back all the typed characters and the removal of the selection.
        Send("Undo");
        EXPECT_EQ(Text(), before);
        Send("Redo");
        std::string after = row.after;
        // Text() has no cursor mark, so it is taken out of the expected string.
        std::erase(after, '|');
        EXPECT_EQ(Text(), after);
    }
}

TEST_F(TypingTest, TypingGoesOnMergingAfterAReplacedSelectionAsItDoesElsewhere)
{
    Open("^ab|cd");
    Type("xy");
    // Moving the cursor ends the run, so z becomes a step of its own; the first Undo takes only z,
    // the second takes xy and brings ab back.
    Send("CursorRight");
    Type("z");
    EXPECT_EQ(Text(), "xyczd");
    Send("Undo");
    EXPECT_EQ(Text(), "xycd");
    Send("Undo");
    EXPECT_EQ(Text(), "abcd");
    Send("Undo");  // nothing before the first step
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(TypingTest, AColumnCursorTypesOnEveryLineAndMovesRight)
{
    Open("ab^c\na\nab|cd");
    m_doc->m_columnMode = true;
    ASSERT_TRUE(m_doc->HasColumnCursor());
    Type("x");
    EXPECT_EQ(Text(), "abxc\na x\nabxcd");  // the short line is filled up to the column
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
    EXPECT_EQ(Anchor(), std::make_pair(3, 0));
    EXPECT_TRUE(m_doc->HasColumnCursor());

    // In overwrite mode each line's character under the column cursor gives way.
    m_doc->m_overwrite = true;
    // The cursor is at column 3 now: c gives way on the first and last lines, while "a x" ends
    // there and just grows.
    Type("y");
    EXPECT_EQ(Text(), "abxy\na xy\nabxyd");

    // The space that filled up the short line has to go as well, leaving "a".
    Send("Undo");
    Send("Undo");
    EXPECT_EQ(Text(), "abc\na\nabcd");
}

TEST_F(TypingTest, EditsOnAColumnSelectionActOnEveryLineAndEachRunUndoesAsOneStep)
{
    using Position = std::pair<int, int>;
    const struct {
        const char* what;
        const char* before;
        const char* typed;  // "\x7f" sends the Delete command
        const char* after;
        // Counted in bytes: one two-byte character leaves it at 2.
        int cursorX;  // of the column cursor left on the selection's lines
    } rows[] = {
        {"typed over a block", "a^bcd\nefgh\nij|kl", "xy", "axycd\nexygh\nixykl", 3},
        {"typed over a block past short lines", "abc^d\nab\nabcd|e", "x", "abcx\nab x\nabcxe", 4},
        {"typed over a block of two-byte characters", "^\xc3\xa9" "a\n\xc3\xa9" "b\n\xc3\xa9|c",
         "\xc3\xa0", "\xc3\xa0" "a\n\xc3\xa0" "b\n\xc3\xa0" "c", 2},
        {"Backspace at a column cursor", "ab^cd\nabcd\nab|cd", "\b\b", "cd\ncd\ncd", 0},
        {"Backspace past a short line", "abc^d\na\nabc|d", "\b", "abd\na\nabd", 2},
        {"Delete at a column cursor", "ab^cd\nab\nab|cd", "\x7f\x7f", "ab\nab\nab", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Open(row.before);
        m_doc->m_columnMode = true;
        const std::string before = Text();
        // Bytes below 0x80 go in one at a time, and a higher one is sent together with the byte
        // after it, so a row may hold no characters of three or four bytes.
        for (const char* c = row.typed; *c; ++c) {
            if (*c == '\x7f') {
                Send("Delete");
            } else if (static_cast<unsigned char>(*c) < 0x80) {
                Type(std::string(1, *c));
            } else {
                ::TypeText(*m_doc, std::string(c, 2));  // one character of two bytes
                ++c;
            }
        }
        EXPECT_EQ(Text(), row.after);
        EXPECT_TRUE(m_doc->HasColumnCursor());
        EXPECT_EQ(Anchor(), Position(row.cursorX, 0));
        EXPECT_EQ(Cursor(), Position(row.cursorX, 2));
        // One Undo covers the whole run, both Backspaces of "\b\b" or the block's removal and both
        // letters of "xy".
        Send("Undo");
        EXPECT_EQ(Text(), before);
        Send("Redo");
        EXPECT_EQ(Text(), row.after);
    }
}

TEST_F(TypingTest, ColumnRunsOfDifferentEditsAreSeparateSteps)
{
    Open("ab^cd\nab\nab|cd");
    m_doc->m_columnMode = true;
    Type("xy");
    Type("\b");
    Type("z");
    EXPECT_EQ(Text(), "abxzcd\nabxz\nabxzcd");
    // Three runs make three steps: the first Undo removes z, the second brings y back, the third
    // removes x and y together.
    Send("Undo");
    EXPECT_EQ(Text(), "abxcd\nabx\nabxcd");
    Send("Undo");
    EXPECT_EQ(Text(), "abxycd\nabxy\nabxycd");
    Send("Undo");
    EXPECT_EQ(Text(), "abcd\nab\nabcd");

    // A run whose first edit changes nothing still keeps to itself.
    Open("abc\nxyz\nab");
    // Puts a step in the history just before the column run, so a run wrongly merged into it would
    // show when Undo also removes Q.
    Type("Q");
    m_doc->m_columnMode = true;
    m_doc->SetCursor(9, 0, false);
    m_doc->SetCursor(9, 2, true);
    // From column 9 the first five Backspaces find no character on any line. The sixth removes c,
    // the seventh b and z, which ends at column 2 with "ab" untouched.
    Type("\b\b\b\b\b\b\b");
    EXPECT_EQ(Text(), "Qa\nxy\nab");
    Send("Undo");
    EXPECT_EQ(Text(), "Qabc\nxyz\nab");
}
