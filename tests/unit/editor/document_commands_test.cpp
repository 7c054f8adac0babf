/*
 * Sends commands by name to a document and compares the answer, the marked text, the status bar or
 * the editor's global hooks with what is expected. Most tests open a marked text, send one or more
 * commands and compare the outcome. Tests that install a global hook or a shared language take it
 * out again before the local object behind it goes away.
 */
#include "editor/file_marks.h"
#include "editor/highlighter_language.h"
#include "gui/prompt_request.h"
#include "unit/editor/document_commands_fixture.h"
#include "unit/gui/probe_widget.h"

#include <string>
#include <vector>

namespace {

using DocumentCommandsTest = DocumentCommandsFixture;

// One cursor command with the document before and after it, both in the marked notation of Open
// and Show.
struct MoveRow {
    const char* before;
    const char* command;
    const char* arguments;
    const char* after;
};

}  // namespace

TEST_F(DocumentCommandsTest, NamesMatchIgnoringCaseAndUnknownOnesAnswerByTheirPrefix)
{
    Open("first\nsec|ond");
    const struct {
        const char* command;
        const char* arguments;
        std::string result;
    } rows[] = {
        {"getcursorx", nullptr, "3"},
        {"GETCURSORY", nullptr, "1"},
        {"GetTabSize", nullptr, "4"},
        {"GetTabsAsSpaces", nullptr, "1"},
        {"GetSelectionBlock", nullptr, "(null)"},  // no selection: no result
        {"GetNonsense", nullptr, "nothing"},
        {"SetNonsense", "x", "nothing"},
        {"CursorNonsense", nullptr, "(null)"},
        {"Nonsense", nullptr, "(null)"},
        {"cursorleft", nullptr, "nothing"},
        {"GetCursorX", nullptr, "2"},
        {"SetCursorPos", "x=2 y=0 select=true", "nothing"},
        {"GetSelectionBlock", nullptr, "rst\nse"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Send(row.command, row.arguments), row.result) << row.command;
    }
    EXPECT_EQ(Send("GetFilename"), Folder() + "/text");
}

TEST_F(DocumentCommandsTest, SetHighlighterChoosesByNameAndNoneRemovesTheLanguage)
{
    auto language = std::make_unique<HighlighterLanguage>();
    language->m_name = "Tester";
    // The raw pointer is taken before ownership moves into the global list, and serves to compare
    // identity afterwards.
    HighlighterLanguage* tester = language.get();
    g_syntaxLanguages.push_back(std::move(language));
    Open("text");

    Send("SetHighlighter", "tester");
    EXPECT_EQ(m_doc->m_language, tester);
    Send("SetHighlighter", "Unheard-of");
    // An unknown name leaves the current language in place; only "none", in any case, clears it.
    EXPECT_EQ(m_doc->m_language, tester);
    Send("SetHighlighter", "NONE");
    EXPECT_EQ(m_doc->m_language, nullptr);
    // The document's language is null by now, so removing the entry leaves no pointer to the
    // destroyed language.
    g_syntaxLanguages.pop_back();
}

TEST_F(DocumentCommandsTest, CursorMoves)
{
    // Every row opens a fresh document. Moves that have nowhere to go still answer "nothing" and
    // leave the text as it was; with select=true at the very end, no anchor appears either.
    const MoveRow rows[] = {
        {"ab\n|cd", "CursorLeft", nullptr, "ab|\ncd"},
        {"ab|\ncd", "CursorRight", nullptr, "ab\n|cd"},
        {"|ab", "CursorLeft", nullptr, "|ab"},
        {"ab\ncd|", "CursorRight", nullptr, "ab\ncd|"},
        {"a|bc", "CursorRight", "select=TRUE", "a^b|c"},
        {"a|bc\nd", "CursorEnd", nullptr, "abc|\nd"},
        {"ab\nc|d", "CursorTop", nullptr, "|ab\ncd"},
        {"a|b\ncd", "CursorBottom", "select=true", "a^b\ncd|"},
        {"  |  ", "CursorHome", nullptr, "|    "},
        {"x\n|ab", "SelectAll", nullptr, "^x\nab|"},
        // Words: classes of letters and other characters, white space between them.
        {"foo.bar| baz", "CursorWordLeft", nullptr, "foo.|bar baz"},
        {"foo.bar |baz", "CursorWordLeft", nullptr, "foo.|bar baz"},
        {"  |foo", "CursorWordLeft", nullptr, "|  foo"},
        {"ab\n|cd", "CursorWordLeft", nullptr, "ab|\ncd"},
        {"|foo.bar baz", "CursorWordRight", nullptr, "foo|.bar baz"},
        {"foo|.bar baz", "CursorWordRight", nullptr, "foo.|bar baz"},
        {"foo.|bar baz", "CursorWordRight", nullptr, "foo.bar |baz"},
        {"foo|  bar", "CursorWordRight", nullptr, "foo  |bar"},
        {"foo|\n  bar", "CursorWordRight", nullptr, "foo\n  |bar"},
        {"foo |", "CursorWordRight", "select=true", "foo |"},
        {"|foo bar", "CursorWordRight", "select=true", "^foo |bar"},
    };
    for (const MoveRow& row : rows) {
        Open(row.before);
        EXPECT_EQ(Send(row.command, row.arguments), "nothing");
        EXPECT_EQ(Show(), row.after) << row.before << " " << row.command;
    }
}

TEST_F(DocumentCommandsTest, HomeTogglesBetweenTheTextAndTheLineStart)
{
    Open("    fo|o");
    // The first press goes to the first character that is not a space, column 4, and later presses
    // alternate between there and column 0.
    for (const char* expected : {"    |foo", "|    foo", "    |foo"}) {
        Send("CursorHome");
        EXPECT_EQ(Show(), expected);
    }
}

TEST_F(DocumentCommandsTest, VerticalMovesReturnToTheirScreenColumnAcrossShortLinesAndTabs)
{
    // Tab size 4: on the third line "c" is at screen column 6, like "g" on the first.
    Open("abcdef|gh\nab\n\tabcdef\nabcdefgh");
    const char* down[] = {"abcdefgh\nab|\n\tabcdef\nabcdefgh", "abcdefgh\nab\n\tab|cdef\nabcdefgh",
                          "abcdefgh\nab\n\tabcdef\nabcdef|gh"};
    for (const char* expected : down) {
        Send("CursorDown");
        EXPECT_EQ(Show(), expected);
    }
    // Three steps back up pass the short line again, and the cursor still returns to column 6
    // because the moves remember their starting column.
    Send("CursorUp");
    Send("CursorUp");
    Send("CursorUp");
    EXPECT_EQ(Show(), "abcdef|gh\nab\n\tabcdef\nabcdefgh");

    // A horizontal move starts a new run from the new column; one inside a tab finds the tab.
    Send("CursorLeft");
    // Three moves left put the cursor at column 3. Going down, "ab" is too short for it, and on
    // the third line screen column 3 lies within the tab, which covers 0 to 3, so the cursor stops
    // before the tab.
    Send("CursorLeft");
    Send("CursorLeft");
    Send("CursorDown", "select=true");
    Send("CursorDown", "select=true");
    EXPECT_EQ(Show(), "abc^defgh\nab\n|\tabcdef\nabcdefgh");
}

TEST_F(DocumentCommandsTest, UndoAndRedoPutTheCursorWhereTheStepWas)
{
    Open("one |two");
    Type("big ");
    // Moving away first shows that Undo and Redo place the cursor themselves. One Undo removes all
    // four typed characters, so they form a single step.
    Send("CursorTop");
    Send("Undo");
    EXPECT_EQ(Show(), "one |two");
    Send("CursorTop");
    Send("Redo");
    EXPECT_EQ(Show(), "one big |two");
    // Converting to Unix first fixes the line ending that undoing the second conversion must bring
    // back.
    Send("ConvertToUnix");
    Send("ConvertToDos");
    EXPECT_EQ(m_doc->m_lineEnding, Document::Dos);
    Send("Undo");
    EXPECT_EQ(m_doc->m_lineEnding, Document::Unix);
    EXPECT_EQ(Show(), "one big |two");  // a line-ending step leaves the cursor alone
}

TEST_F(DocumentCommandsTest, GotoLineMovesOrSaysWhyNotAndGivesTheDocumentTheFocus)
{
    ProbeWidget view("DocView", 20, 20);
    ProbeWidget elsewhere("Elsewhere", 20, 20);
    m_gui->m_currentDocView = [&view] { return &view; };
    const struct {
        const char* argument;
        std::string status;
        int line;
    } rows[] = {
        {"2", "", 1},
        {"0", "error: '0' not a valid line number", 2},
        {"4", "error: '4' not a valid line number", 2},
        {"x7", "error: 'x7' not a valid line number", 2},
        {"3", "", 2},
    };
    for (const auto& row : rows) {
        Open("a\nb\nc|c");
        // The status bar outlives the document that Open replaces, so an error from the row before
        // would otherwise still be showing.
        m_status.m_message[0] = '\0';
        m_status.m_isError = false;
        m_gui->m_focus = &elsewhere;
        Send("GotoLine", row.argument);
        EXPECT_EQ(Status(), row.status) << row.argument;
        EXPECT_EQ(Cursor(), std::make_pair(row.status.empty() ? 0 : 1, row.line)) << row.argument;
        EXPECT_EQ(m_gui->m_focus, &view) << row.argument;
    }
    // The hook refers to a local widget and must not outlast it.
    m_gui->m_currentDocView = nullptr;
}

TEST_F(DocumentCommandsTest, GotoLineWithoutANumberAsksTheCommandLine)
{
    std::vector<std::string> asked;
    // Stands in for the command line and records the request. The last two strings name the object
    // and command that are to receive the typed answer, so the cursor has not moved yet.
    g_requestCommandLineInput = [&asked](const char* prompt, const char* initialText,
                                         const char* responseObject, const char* responseCommand) {
        asked = {prompt, initialText, responseObject, responseCommand};
        return true;
    };
    Open("a\n|b");
    Send("GotoLine");
    EXPECT_EQ(asked, (std::vector<std::string>{"Goto line:", "", "CurrentDoc", "GotoLine"}));
    EXPECT_EQ(Cursor(), std::make_pair(0, 1));
    g_requestCommandLineInput = nullptr;
}

TEST_F(DocumentCommandsTest, GotoBookmarkVisitsThisFilesMarksAndWrapsRound)
{
    FileMarksStore bookmarks;
    g_bookmarks = &bookmarks;
    Open("zero\n|one\ntwo\n\nfour");
    bookmarks.Toggle(1, (Folder() + "/other").c_str());
    Send("ToggleBookmark");
    Send("CursorDown");
    Send("CursorDown");
    Send("ToggleBookmark");
    EXPECT_EQ(bookmarks.FindNext(m_doc->GetFilename(), 0, 9), 1);

    const std::pair<int, int> visits[] = {{0, 1}, {0, 3}, {0, 1}};
    for (const auto& visit : visits) {
        Send("GotoBookmark");
        EXPECT_EQ(Cursor(), visit);
    }
    Send("ToggleBookmark");
    Send("GotoBookmark");
    EXPECT_EQ(Cursor(), std::make_pair(0, 3));
    g_bookmarks = nullptr;
}
