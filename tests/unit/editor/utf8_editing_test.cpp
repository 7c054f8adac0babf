// Editing by character: in a UTF-8 document a character is one unit for moves, deletes, typing
// and the clipboard; in a Windows-1252 document a byte is.

#include "platform/clipboard.h"
#include "unit/editor/document_commands_fixture.h"

#include "editor/document_commands.h"

#include <string>

namespace {

using Utf8EditingTest = DocumentCommandsFixture;

// é, the euro sign, 日, 本 and an emoji in UTF-8; "e" with a combining acute accent.
#define E_ACUTE "\xC3\xA9"
#define EURO "\xE2\x82\xAC"
#define NICHI "\xE6\x97\xA5"
#define HON "\xE6\x9C\xAC"
#define GRIN "\xF0\x9F\x98\x80"
#define E_COMBINING "e\xCC\x81"

std::string ClipboardText()
{
    const char* text = g_clipboard.GetText();
    return text ? text : "(none)";
}

}  // namespace

TEST_F(Utf8EditingTest, CursorMovesByCharacter)
{
    const struct {
        const char* before;
        const char* command;
        const char* after;
    } rows[] = {
        {"caf|" E_ACUTE "!", "CursorRight", "caf" E_ACUTE "|!"},
        {"caf" E_ACUTE "|!", "CursorLeft", "caf|" E_ACUTE "!"},
        {"|" GRIN "x", "CursorRight", GRIN "|x"},
        {E_COMBINING "|x", "CursorLeft", "|" E_COMBINING "x"},
        {"a|\xFF\xC3" "b", "CursorRight", "a\xFF|\xC3" "b"},  // invalid bytes: one each
        {"a\xFF\xC3|b", "CursorLeft", "a\xFF|\xC3" "b"},
        {"|na\xC3\xAFve caf" E_ACUTE, "CursorWordRight", "na\xC3\xAFve |caf" E_ACUTE},
        {"na\xC3\xAFve caf" E_ACUTE "|", "CursorWordLeft", "na\xC3\xAFve |caf" E_ACUTE},
        {"|" NICHI HON EURO "x", "CursorWordRight", NICHI HON "|" EURO "x"},
        // Up and down keep the screen column: 日 and 本 take two columns each.
        {NICHI HON "|\nabcdef", "CursorDown", NICHI HON "\nabcd|ef"},
        {"abcd|\n" NICHI HON "x", "CursorDown", "abcd\n" NICHI HON "|x"},
        {"abc|\n" NICHI HON, "CursorDown", "abc\n" NICHI "|" HON},  // inside 本: its start
    };
    for (const auto& row : rows) {
        Open(row.before);
        Send(row.command);
        EXPECT_EQ(Show(), row.after) << row.before << " " << row.command;
    }
}

TEST_F(Utf8EditingTest, BackspaceAndDeleteTakeWholeCharacters)
{
    const struct {
        const char* before;
        bool backspace;  // else the Delete command
        const char* after;
    } rows[] = {
        {"caf" E_ACUTE "|!", true, "caf|!"},
        {"caf|" E_ACUTE "!", false, "caf|!"},
        {GRIN "|", true, "|"},
        {"|" GRIN, false, "|"},
        {"x" E_COMBINING "|", true, "x|"},  // the accent goes with its letter
        {"|" E_COMBINING "x", false, "|x"},
        {"a\xFF|" "b", true, "a|b"},
        {"a|\xE2\x82" "b", false, "a|\x82" "b"},  // a sequence cut short is bytes of its own
        {NICHI "|\n" HON, false, NICHI "|" HON},
        {NICHI "\n|" HON, true, NICHI "|" HON},
    };
    for (const auto& row : rows) {
        Open(row.before);
        if (row.backspace) {
            Type("\b");
        } else {
            Send("Delete");
        }
        EXPECT_EQ(Show(), row.after) << row.before;
    }

    // A run of Backspaces over multibyte characters is one undo step, as over ASCII.
    Open("a" E_ACUTE GRIN "|");
    Type("\b\b");
    EXPECT_EQ(Show(), "a|");
    Send("Undo");
    EXPECT_EQ(Text(), "a" E_ACUTE GRIN);
    EXPECT_EQ(Cursor(), std::make_pair(7, 0));

    // Windows-1252: the same bytes are two characters.
    Open(E_ACUTE "|");
    m_doc->m_encoding = Document::Encoding::Windows1252;
    Type("\b");
    EXPECT_EQ(Show(), "\xC3|");
}

TEST_F(Utf8EditingTest, TypedTextInBothEncodings)
{
    const struct {
        const char* before;
        bool windows1252;
        bool overwrite;
        const char* typed;
        const char* after;
        const char* status;
    } rows[] = {
        {"a|b", false, false, E_ACUTE, "a" E_ACUTE "|b", ""},
        {"a|b", false, false, GRIN, "a" GRIN "|b", ""},
        {"a|" NICHI "b", false, true, "x", "ax|b", ""},
        {"a|xb", false, true, EURO, "a" EURO "|b", ""},
        {"a^bc|d", false, false, HON, "a" HON "|d", ""},
        {"a|b", true, false, E_ACUTE, "a\xE9|b", ""},
        {"a|b", true, false, EURO, "a\x80|b", ""},
        {"a|b", true, false, NICHI, "a|b", "error: \"" NICHI "\" cannot be written in Windows-1252"},
        {"a|b", true, false, GRIN, "a|b", "error: \"" GRIN "\" cannot be written in Windows-1252"},
    };
    for (const auto& row : rows) {
        Open(row.before);
        m_status.m_message[0] = '\0';
        m_status.m_isError = false;
        if (row.windows1252) {
            m_doc->m_encoding = Document::Encoding::Windows1252;
        }
        m_doc->m_overwrite = row.overwrite;
        ::TypeText(*m_doc, row.typed);
        EXPECT_EQ(Show(), row.after) << row.before << " " << row.typed;
        EXPECT_EQ(Status(), row.status) << row.before << " " << row.typed;
    }

    // A tab typed as spaces reaches the next tab stop on screen, after wide characters too.
    SetSetting("TabsAsSpaces", 1);
    Open(NICHI "|");
    Type("\t");
    EXPECT_EQ(Show(), NICHI "  |");
}

TEST_F(Utf8EditingTest, TheClipboardHoldsUtf8WhateverTheDocumentsEncoding)
{
    // UTF-8 documents copy and paste their bytes as they are.
    Open("^" E_ACUTE NICHI "\n" GRIN "|x");
    Send("Copy");
    EXPECT_EQ(ClipboardText(), E_ACUTE NICHI "\r\n" GRIN);
    Open("a|b");
    Send("Paste");
    EXPECT_EQ(Show(), "a" E_ACUTE NICHI "\n" GRIN "|b");

    // A Windows-1252 document converts on the way out and in.
    Open("^\xE9\x80|");
    m_doc->m_encoding = Document::Encoding::Windows1252;
    Send("Copy");
    EXPECT_EQ(ClipboardText(), E_ACUTE EURO);
    Open("a|b");
    m_doc->m_encoding = Document::Encoding::Windows1252;
    Send("Paste");
    EXPECT_EQ(Show(), "a\xE9\x80|b");

    // What it cannot hold is refused whole, with the reason on the status bar.
    g_clipboard.SetText("x" NICHI, 5);
    Open("a|b");
    m_doc->m_encoding = Document::Encoding::Windows1252;
    Send("Paste");
    EXPECT_EQ(Show(), "a|b");
    EXPECT_EQ(Status(), "error: \"" NICHI "\" cannot be written in Windows-1252");

    // A column block copies whole characters; a wide one cut by its edge gives a space.
    Open("ab^cd\na" NICHI "b\nabc|d");
    m_doc->m_columnMode = true;
    Send("Copy");
    EXPECT_EQ(ClipboardText(), "c\r\n \r\nc");
    Open("^a" NICHI "b\nabc|d");
    m_doc->m_columnMode = true;
    Send("Copy");
    EXPECT_EQ(ClipboardText(), "a" NICHI "\r\nabc");
}

TEST_F(Utf8EditingTest, ReinterpretingKeepsTheBytesAndTheUndoHistory)
{
    Open("caf" E_ACUTE "|");
    Type("!");
    Send("ReinterpretEncoding", "Windows-1252");
    EXPECT_EQ(m_doc->m_encoding, Document::Encoding::Windows1252);
    EXPECT_EQ(Status(), "Reading the document as Windows-1252");
    Send("CursorLeft");
    Send("CursorLeft");
    EXPECT_EQ(Show(), "caf\xC3|\xA9!");
    // Back to UTF-8 the cursor, inside é now, goes to its start; no toggle is an edit.
    Send("ReinterpretEncoding");
    EXPECT_EQ(m_doc->m_encoding, Document::Encoding::Utf8);
    EXPECT_EQ(Show(), "caf|" E_ACUTE "!");
    Send("Undo");
    EXPECT_EQ(Text(), "caf" E_ACUTE);
    EXPECT_EQ(Send("ReinterpretEncoding", "latin-9"), "nothing");
    EXPECT_EQ(Status(), "error: 'latin-9' is not an encoding: UTF-8 or Windows-1252");
    EXPECT_EQ(m_doc->m_encoding, Document::Encoding::Utf8);
}
