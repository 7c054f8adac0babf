#include "platform/clipboard.h"
#include "unit/editor/document_commands_fixture.h"

#include <string>

namespace {

using SelectionEditsTest = DocumentCommandsFixture;

std::string ClipboardText()
{
    const char* text = g_clipboard.GetText();
    return text ? text : "(none)";
}

}  // namespace

TEST_F(SelectionEditsTest, StreamCutCopyAndPasteUndoAsOneStepEach)
{
    Open("one ^two\nthree| four");
    Send("Copy");
    EXPECT_EQ(ClipboardText(), "two\r\nthree");
    Send("Cut");
    EXPECT_EQ(Show(), "one | four");

    Open("keep ^this| text");
    Send("Paste");
    EXPECT_EQ(Show(), "keep two\nthree| text");
    Send("Undo");
    EXPECT_EQ(Text(), "keep this text");

    // Without a selection Cut and Copy leave the clipboard alone; Delete takes one character.
    Open("a|bc");
    Send("Cut");
    EXPECT_EQ(ClipboardText(), "two\r\nthree");
    Send("Delete");
    EXPECT_EQ(Show(), "a|c");
}

TEST_F(SelectionEditsTest, AColumnBlockCopiesItsScreenColumnsExactly)
{
    // Tab size 4. The block covers screen columns 1 to 4: part of the tab and the "b" after it
    // on the first line, and the columns past the end of the short last line.
    Open("a^\tbcd\n0123456\nxy");
    m_doc->m_columnMode = true;
    m_doc->SetCursor(5, 2, true);
    Send("Copy");
    EXPECT_EQ(ClipboardText(), "   b\r\n1234\r\ny   ");

    // Deleting the block keeps the text right of it in its column, the tab's part left of the
    // block standing in spaces.
    Open("01^23456789\na\tbcd|efg");
    m_doc->m_columnMode = true;
    Send("Delete");
    EXPECT_EQ(Text(), "01789\na efg");
    EXPECT_EQ(Cursor(), std::make_pair(2, 0));
}

TEST_F(SelectionEditsTest, AColumnPasteLeavesTheCursorTopLeftAndAddsLinesAtTheEnd)
{
    g_clipboard.SetText("12\r\n34\r\n56", 11);
    Open("abc\nd|ef");
    m_doc->m_columnMode = true;
    Send("Paste");
    // The block goes below the document's last line rather than onto it.
    EXPECT_EQ(Text(), "abc\nd12ef\n 34\n 56");
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    Send("Undo");
    EXPECT_EQ(Text(), "abc\ndef");

    // Over a selection the block starts at the selection's top-left corner.
    Open("abcd\nef|gh\nijkl");
    m_doc->SetCursor(1, 0, true);
    m_doc->m_columnMode = true;
    Send("Paste");
    EXPECT_EQ(Text(), "a12cd\ne34gh\ni56jkl");
    EXPECT_EQ(Cursor(), std::make_pair(1, 0));
    EXPECT_FALSE(m_doc->m_selecting);
}

TEST_F(SelectionEditsTest, InsertAndReplaceTakeTheirTextAsStreamText)
{
    Open("x|y");
    Send("Insert", "1\r\n2\r3");
    EXPECT_EQ(Show(), "x1\n2\n3|y");

    Open("a^bc|d");
    m_doc->m_columnMode = true;
    Send("Replace", "Z\nZ");
    EXPECT_EQ(Show(), "aZ\nZ|d");
    EXPECT_TRUE(m_doc->m_columnMode);
    Send("Undo");
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(SelectionEditsTest, AnOpenUndoGroupTakesInInsertAndDelete)
{
    Open("^ab|c");
    Send("StartUndoGroup");
    Send("Delete");
    Send("Insert", "xy");
    Send("CursorEnd");
    Type("!");
    Send("EndUndoGroup");
    EXPECT_EQ(Text(), "xyc!");
    Send("Undo");
    EXPECT_EQ(Text(), "abc");
}
