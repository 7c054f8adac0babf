// The results view: how lines are stored, the cursor and its commands, copying, and opening
// the file a line links to.

#include "editor/results_view.h"
#include "gui/container_tabbed.h"
#include "gui/menu.h"
#include "gui/menu_bar.h"
#include "gui/status_bar.h"
#include "lib/key_codes.h"
#include "platform/back_buffer.h"
#include "platform/clipboard.h"
#include "platform/drawing.h"

#include "unit/editor/doc_view_manager_fixture.h"
#include "unit/gui/shipped_keys.h"

#include <gtest/gtest.h>

#include <unistd.h>


namespace {

// Binds the search results page of the base fixture's window to m_view. Base classes are
// constructed first, so m_gui can be used in the initializer. Line numbers in m_view and in
// documents are both 0-based here, while AddLine takes the 1-based number that a search prints.
class ResultsViewTest : public DocViewManagerTest
{
protected:
    ResultsViewTest()
        : m_view(*dynamic_cast<ResultsView*>(m_gui->GetWidgetByName("SearchResultsView")))
    {
    }

    // Calls the view's handler directly, without looking the widget up by name. A null result,
    // which an unknown command gives, becomes "(null)" so that it can be compared as text. The
    // returned string is a copy, made before the result's owner goes out of scope.
    std::string Command(const char* command, const char* arguments = nullptr)
    {
        OwnedCommandResult result(m_view.HandleCommand("test", command, arguments));
        return result ? result.get() : "(null)";
    }

    // Reads from the current document, so a test checks CurrentPath first where the wrong file
    // could be in front.
    std::string DocLine(int line)
    {
        return std::string(m_dvm->GetCurrentView()->GetDocument().GetLine(line));
    }

    // The cursor of the document, 0-based; the cursor of the results is m_view.m_cursorLine.
    int DocCursorLine() { return m_dvm->GetCurrentView()->GetDocument().m_cursorY; }

    ResultsView& m_view;
};

// A positive line number is stored less one, so 12 becomes 11, while 0 and negative numbers stay
// as they are. Line breaks are dropped and not turned into spaces, and white space on both sides
// of a break then counts as one run: "tab \r\n\tafter" becomes "tab after".
TEST_F(ResultsViewTest, AddLineJoinsWhiteSpaceRunsDropsLineBreaksAndCountsLinesFromOne)
{
    struct Case {
        const char* text;
        int lineNumber;
        const char* stored;
        int storedNumber;
    };
    const Case cases[] = {
        {"a\t   b\n", 12, "a b", 11},
        {" 12: x \t y", 1, " 12: x y", 0},
        {"one\r\ntwo\nthree", 0, "onetwothree", 0},
        {"\n", -1, "", -1},
        {"\r\n", -5, "", -5},
        {"tab \r\n\tafter break", 2, "tab after break", 1},
        {"", 3, "", 2},
    };
    m_view.Clear();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        m_view.AddLine(item.text, nullptr, item.lineNumber);
        const ResultLine& line = m_view.Line(m_view.NumLines() - 1);
        EXPECT_EQ(line.m_text, item.stored);
        EXPECT_EQ(line.m_lineNumber, item.storedNumber);
        // A null path is stored as index -1, whatever the line number is.
        EXPECT_EQ(line.m_pathIndex, -1);
    }
    // Clear leaves one empty line, no paths.
    m_view.AddLine("x", "/f", 1);
    m_view.Clear();
    EXPECT_EQ(m_view.NumLines(), 1);
    EXPECT_EQ(m_view.Line(0).m_text, "");
    EXPECT_EQ(m_view.NumPaths(), 0);
}

// A path is compared, ignoring case, with the newest entry only. The line without a path does not
// end the run, so the fourth case still gets 0. Once "/src/other.cpp" has taken entry 1, the first
// file gets a new entry 2 although entry 0 names it too.
TEST_F(ResultsViewTest, ConsecutiveLinesOfOneFileShareItsPathEntry)
{
    struct Case {
        const char* path;
        int pathIndex;
    };
    const Case cases[] = {
        {"/src/Main.cpp", 0}, {"/src/main.CPP", 0}, {nullptr, -1}, {"/src/main.cpp", 0},
        {"/src/other.cpp", 1}, {"/src/main.cpp", 2},
    };
    m_view.Clear();
    for (const Case& item : cases) {
        m_view.AddLine("text", item.path, 3);
        const int last = m_view.NumLines() - 1;
        EXPECT_EQ(m_view.Line(last).m_pathIndex, item.pathIndex) << last;
    }
    EXPECT_EQ(m_view.NumPaths(), 3);
    EXPECT_STREQ(m_view.PathOf(2), "/src/Main.cpp");
    EXPECT_EQ(m_view.PathOf(3), nullptr);
}

TEST_F(ResultsViewTest, SetCursorClampsAndSelectsFromWhereTheCursorWas)
{
    m_view.Clear();
    m_view.AddLine("12345", nullptr, -1);
    m_view.AddLine("ab", nullptr, -1);
    // Lines: "", "12345", "ab".
    struct Step {
        // The arguments of SetCursor come first, then the state expected after the call.
        int x, line;
        bool select;
        int cursorX, cursorLine;
        bool selecting;
        int anchorX, anchorLine;
    };
    // The steps share one view and must run in this order, since a new selection is anchored where
    // the step before left the cursor. The last step is anchored at 4,1 because the plain move
    // before it ended there.
    const Step steps[] = {
        {3, 1, false, 3, 1, false, 0, 0},
        {9, 1, true, 5, 1, true, 3, 1},   // x clamps to the line's end, the anchor is the old cursor
        {1, 7, true, 1, 2, true, 3, 1},   // line clamps to the last; the anchor stays
        {-4, -2, true, 0, 0, true, 3, 1},
        {4, 1, false, 4, 1, false, 3, 1},  // a plain move ends the selection
        {1, 2, true, 1, 2, true, 4, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.line << "," << step.select);
        m_view.SetCursor(step.x, step.line, step.select);
        EXPECT_EQ(m_view.m_cursorX, step.cursorX);
        EXPECT_EQ(m_view.m_cursorLine, step.cursorLine);
        EXPECT_EQ(m_view.m_selecting, step.selecting);
        // Without a selection the anchor has no meaning, so its value is not compared.
        if (step.selecting) {
            EXPECT_EQ(m_view.m_anchorX, step.anchorX);
            EXPECT_EQ(m_view.m_anchorLine, step.anchorLine);
        }
    }
}

// Left at the start of a line goes to the end of the line above, and Right at the end goes to the
// start of the line below. At the first and last position of the text the cursor stays put.
// "cursorhome" shows that the case of a command name does not matter.
TEST_F(ResultsViewTest, CursorCommandsStopAtTheEdgesAndCrossLineEnds)
{
    m_view.Clear();
    m_view.AddLine("first", nullptr, -1);
    m_view.AddLine("last line", nullptr, -1);
    // Lines: "", "first", "last line".
    struct Case {
        int x, line;
        const char* command;
        int expectedX, expectedLine;
    };
    const Case cases[] = {
        {9, 2, "CursorDown", 9, 2},
        {9, 2, "CursorRight", 9, 2},
        {0, 0, "CursorUp", 0, 0},
        {0, 0, "CursorLeft", 0, 0},
        {0, 2, "CursorLeft", 5, 1},
        {5, 1, "CursorRight", 0, 2},
        {7, 2, "CursorUp", 5, 1},  // the same x, clamped into the shorter line
        {3, 1, "cursorhome", 0, 1},
        {3, 1, "CursorEnd", 5, 1},
        {3, 1, "CursorTop", 0, 0},
        {3, 1, "CursorBottom", 9, 2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.command << " from " << item.x << "," << item.line);
        // Placing the cursor without selecting makes the cases independent of one another.
        m_view.SetCursor(item.x, item.line, false);
        EXPECT_EQ(Command(item.command), "nothing");
        EXPECT_EQ(m_view.m_cursorX, item.expectedX);
        EXPECT_EQ(m_view.m_cursorLine, item.expectedLine);
    }
    // A name that merely starts with "Cursor" is refused with null, as is Paste, which this view
    // does not offer.
    EXPECT_EQ(Command("CursorSideways"), "(null)");
    EXPECT_EQ(Command("Cursor"), "(null)");
    EXPECT_EQ(Command("Paste"), "(null)");
}

// A word move to the right skips a run of letters or a bracket, then the white space behind it. In
// "foo bar(baz) end" the stops are 4, 7, 8, 11, 13 and 16: from 4 it halts at the bracket at 7,
// and from 11 it passes the closing bracket and the space. Moves to the left stop at the same
// places, and the end of a line is a stop of its own.
TEST_F(ResultsViewTest, WordMovesSkipWordsAndTheWhiteSpaceAfterThem)
{
    m_view.Clear();
    m_view.AddLine("foo bar(baz) end", nullptr, -1);
    m_view.AddLine("next", nullptr, -1);
    // Lines: "", "foo bar(baz) end", "next".
    struct Case {
        int x, line;
        const char* command;
        int expectedX, expectedLine;
    };
    const Case cases[] = {
        {0, 1, "CursorWordRight", 4, 1},
        {4, 1, "CursorWordRight", 7, 1},
        {7, 1, "CursorWordRight", 8, 1},
        {8, 1, "CursorWordRight", 11, 1},
        {11, 1, "CursorWordRight", 13, 1},
        {13, 1, "CursorWordRight", 16, 1},
        {16, 1, "CursorWordRight", 0, 2},
        {4, 2, "CursorWordRight", 4, 2},  // the end of the text
        {16, 1, "CursorWordLeft", 13, 1},
        {13, 1, "CursorWordLeft", 11, 1},
        {11, 1, "CursorWordLeft", 8, 1},
        {7, 1, "CursorWordLeft", 4, 1},
        {4, 1, "CursorWordLeft", 0, 1},
        {0, 2, "CursorWordLeft", 16, 1},
        {0, 0, "CursorWordLeft", 0, 0},  // the start of the text
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.command << " from " << item.x << "," << item.line);
        m_view.SetCursor(item.x, item.line, false);
        Command(item.command);
        EXPECT_EQ(m_view.m_cursorX, item.expectedX);
        EXPECT_EQ(m_view.m_cursorLine, item.expectedLine);
    }
}

TEST_F(ResultsViewTest, CopyPutsTheSelectionWithCrLfBetweenLines)
{
    m_view.Clear();
    m_view.AddLine("alpha", nullptr, -1);
    m_view.AddLine("beta", nullptr, -1);
    // The length 7 counts the six letters and the terminating zero. The text is a marker that
    // shows whether Copy has written anything.
    g_clipboard.SetText("before", 7);

    m_view.SetCursor(2, 1, false);
    Command("Copy");
    EXPECT_STREQ(g_clipboard.GetText(), "before") << "nothing is selected";

    // The anchor stays at 2,1 while the cursor goes to 2,2 and then 3,2, which leaves "pha" of the
    // first line and "bet" of the second.
    Command("CursorDown", "select=true");
    Command("CursorRight", "select=true");
    Command("Copy");
    EXPECT_STREQ(g_clipboard.GetText(), "pha\r\nbet");

    Command("SelectAll");
    Command("Copy");
    EXPECT_STREQ(g_clipboard.GetText(), "\r\nalpha\r\nbeta");

    // Backwards selections copy the same way.
    m_view.SetCursor(4, 2, false);
    // The cursor now lies before the anchor at 4,2, so Copy has to put the two ends in order
    // first.
    m_view.SetCursor(1, 1, true);
    Command("Copy");
    EXPECT_STREQ(g_clipboard.GetText(), "lpha\r\nbeta");
}

// The cursor and the scroll target must move by the same number of lines, so that the cursor keeps
// its place on the screen. The selection follows select=true on the way down and ends with the
// plain PageUp.
TEST_F(ResultsViewTest, PagesMoveTheCursorAndTheViewByAScreenful)
{
    m_view.Clear();
    for (int i = 0; i < 100; ++i) {
        m_view.AddLine("line", nullptr, -1);
    }
    // Rounded down, so only lines that fit completely count as a page.
    const int page = m_view.m_height / m_view.m_lineHeight;
    ASSERT_GT(page, 0);
    m_view.SetCursor(0, 10, false);
    // Read after SetCursor, since placing the cursor may itself scroll the view.
    const double target = m_view.m_vScrollTarget;
    Command("PageDown", "select=true");
    EXPECT_EQ(m_view.m_cursorLine, 10 + page);
    EXPECT_TRUE(m_view.m_selecting);
    EXPECT_EQ(m_view.m_vScrollTarget, target + page * m_view.m_lineHeight);
    Command("PageUp");
    EXPECT_EQ(m_view.m_cursorLine, 10);
    EXPECT_FALSE(m_view.m_selecting);
    EXPECT_EQ(m_view.m_vScrollTarget, target);
}

TEST_F(ResultsViewTest, ShowResultOpensTheFileAtTheLinesLine)
{
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    const std::string path = File("src/found.txt", text);
    m_view.Clear();
    m_view.AddLine(path.c_str(), nullptr, -1);
    m_view.AddLine(" 12: line 12", path.c_str(), 12);
    m_view.AddLine(" 3: line 3", path.c_str(), 3);

    // This line was added with a null path, so there is no file to open although its text is one.
    m_view.ShowResult(1);  // a heading: nothing happens
    EXPECT_EQ(m_dvm->NumDocs(), 0);

    m_view.ShowResult(2);
    ASSERT_EQ(CurrentPath(), path);
    EXPECT_EQ(DocCursorLine(), 11);
    EXPECT_EQ(DocLine(11), "line 12");
    EXPECT_FLOAT_EQ(m_dvm->GetCurrentView()->m_cursorMargin, 0.3f);

    m_view.SetCursor(0, 3, false);
    Command("ShowResult");
    EXPECT_EQ(m_dvm->NumDocs(), 1) << "the open document is reused";
    EXPECT_EQ(DocCursorLine(), 2);
    // The document has no edits, so jumping within it must not ask anything.
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
}

// The order of the cases matters. After "no" the document keeps its edit and enters the second
// round still modified, so nothing is typed again; "yes" then reloads it from disk.
TEST_F(ResultsViewTest, AModifiedOpenDocumentIsReloadedOnlyWhenTheUserSaysYes)
{
    const std::string path = File("edited.txt", "one\ntwo\nthree\n");
    m_view.Clear();
    m_view.AddLine(" 2: two", path.c_str(), 2);
    struct Case {
        MessageDialogResult answer;
        bool keepsChanges;
    };
    const Case cases[] = {{ResultNo, true}, {ResultYes, false}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.answer);
        const std::string other = File("other.txt");
        ASSERT_GE(m_dvm->Open(path.c_str()), 0);
        if (!m_dvm->GetCurrentView()->GetDocument().IsModified()) {
            Type("edit ");
        }
        // Puts another document in front, so that ShowResult has to find the modified one and
        // bring it back.
        ASSERT_GE(m_dvm->Open(other.c_str()), 0);

        // The answer has to be waiting before ShowResult, which asks its question during the call.
        QueueMessageDialogAnswer(item.answer);
        m_view.ShowResult(1);
        const auto asked = TakeAnsweredMessageDialogs();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].caption, "Scrivlet");
        EXPECT_EQ(asked[0].text,
                  "Search result found in file that is already open and has been modified "
                  "since it was saved.\n\nDo you want to abandon your changes and reload from "
                  "disk?");
        EXPECT_EQ(asked[0].kind, MessageDialogKind::YesNo);
        EXPECT_EQ(CurrentPath(), path);
        EXPECT_EQ(m_dvm->GetCurrentView()->GetDocument().IsModified(), item.keepsChanges);
        EXPECT_EQ(DocLine(0), item.keepsChanges ? "edit one" : "one");
        // Either answer leads to the result's line: 2 in the list, 1 when counted from 0.
        EXPECT_EQ(DocCursorLine(), 1);
    }
    // The edit lived only in the document, and neither answer writes it to the file.
    EXPECT_EQ(ReadAll(path), "one\ntwo\nthree\n");
}

// Script output used to link every line to a file named "a"; now only the lines of a
// traceback that name a file lead anywhere.
TEST_F(ResultsViewTest, ScriptOutputLinksATracebacksFileLinesToTheirLine)
{
    // The name holds both kinds of quote, so a path in a traceback cannot simply end at the next
    // double quote.
    const std::string script = File("tool's \"x\".py", "a\nb\nc\nd\n");
    auto* python = dynamic_cast<ResultsView*>(m_gui->GetWidgetByName("PythonOutput"));
    ASSERT_NE(python, nullptr);
    const struct {
        // A link needs an existing file and a line number: "<string>" lacks the first and "line x"
        // the second. The part after the number, such as ", in spin", may be absent.
        std::string text;
        const char* path;  // null for a line without a link
        int line;          // 0-based
    } cases[] = {
        {"printed\ttext\n", nullptr, -1},
        {"Traceback (most recent call last):", nullptr, -1},
        {"  File \"" + script + "\", line 3, in spin", script.c_str(), 2},
        {"  File \"" + script + "\", line 4", script.c_str(), 3},
        {"  File \"<string>\", line 1, in <module>", nullptr, -1},
        {"  File \"" + script + "\", line x, in f", nullptr, -1},
        {"KeyboardInterrupt", nullptr, -1},
    };
    python->Clear();
    for (const auto& item : cases) {
        // Goes through SendCommand with the widget's name, as a script's output does. The
        // temporary owner releases the returned result at the end of the statement.
        OwnedCommandResult(SendCommand("Script", "PythonOutput", "InsertLine", item.text.c_str()));
        const int line = python->NumLines() - 1;
        SCOPED_TRACE(item.text);
        EXPECT_STREQ(python->PathOf(line), item.path);
        if (item.path) {
            EXPECT_EQ(python->Line(line).m_lineNumber, item.line);
        }
    }
    EXPECT_EQ(python->Line(1).m_text, "printed text");

    // "NextResult" from the top skips the lines without a link and opens the script there.
    python->SetCursor(0, 0, false);
    OwnedCommandResult(SendCommand("test", "PythonOutput", "NextResult", nullptr));
    EXPECT_EQ(python->m_cursorLine, 3);
    EXPECT_EQ(CurrentPath(), script);
    EXPECT_EQ(DocCursorLine(), 2);
}

// New output moves the scroll target only if the last line was in view before it came. A reader
// who has scrolled back must not be pulled down by the next line.
TEST_F(ResultsViewTest, ScriptOutputIsFollowedWhileTheLastLineIsInView)
{
    auto* python = dynamic_cast<ResultsView*>(m_gui->GetWidgetByName("PythonOutput"));
    ASSERT_NE(python, nullptr);
    ASSERT_GT(python->m_height, 3 * python->m_lineHeight);
    const auto lastLineBottom = [python] {
        return static_cast<double>(python->NumLines()) * python->m_lineHeight;
    };
    for (int i = 0; i < 200; ++i) {
        OwnedCommandResult(SendCommand("Script", "PythonOutput", "InsertLine", "output"));
    }
    EXPECT_GT(python->m_vScrollTarget, 0.0);
    // The visible part runs from the target to the target plus the height, and the last line has
    // to end inside it.
    EXPECT_LE(lastLineBottom(), python->m_vScrollTarget + python->m_height);

    // Scrolled back to read, the view stays where the reader put it.
    python->m_vScrollTarget = 0.0;
    OwnedCommandResult(SendCommand("Script", "PythonOutput", "InsertLine", "more"));
    EXPECT_EQ(python->m_vScrollTarget, 0.0);
}

TEST_F(ResultsViewTest, NextAndPrevResultWalkRoundTheLinkedLines)
{
    const std::string a = File("a.txt", "1\n2\n3\n4\n5\n6\n");
    const std::string b = File("b.txt", "1\n2\n3\n4\n5\n6\n");
    m_view.Clear();
    m_view.AddLine(a.c_str(), nullptr, -1);  // line 1: a heading
    m_view.AddLine(" 2: 2", a.c_str(), 2);
    m_view.AddLine(" 5: 5", a.c_str(), 5);
    m_view.AddLine(b.c_str(), nullptr, -1);
    m_view.AddLine(" 4: 4", b.c_str(), 4);
    struct Step {
        const char* command;
        int cursorLine;
        std::string path;
        int docLine;
    };
    // Each step starts from the cursor line that the one before it left, so the order is part of
    // the test.
    const Step steps[] = {
        {"NextResult", 2, a, 1}, {"NextResult", 3, a, 4}, {"NextResult", 5, b, 3},
        {"NextResult", 2, a, 1},  // round past the end
        {"PrevResult", 5, b, 3},  // round past the start
        {"PrevResult", 3, a, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.command << " to " << step.cursorLine);
        EXPECT_EQ(Command(step.command), "nothing");
        EXPECT_EQ(m_view.m_cursorLine, step.cursorLine);
        EXPECT_EQ(CurrentPath(), step.path);
        EXPECT_EQ(DocCursorLine(), step.docLine);
    }
}

TEST_F(ResultsViewTest, NextResultAmongHeadingsOnlyGoesRoundOnceAndOpensNothing)
{
    m_view.Clear();
    m_view.AddLine("Searching for x", nullptr, -1);
    m_view.AddLine("/some/file.txt", "/some/file.txt", -1);
    m_view.AddLine("Found 0 matches", nullptr, -1);
    for (const char* command : {"NextResult", "PrevResult"}) {
        SCOPED_TRACE(command);
        m_view.SetCursor(0, 2, false);
        EXPECT_EQ(Command(command), "nothing");
        EXPECT_EQ(m_view.m_cursorLine, 2);
    }
    EXPECT_EQ(m_dvm->NumDocs(), 0);
}

// The shipped keys and the mouse on the search results page.
class ResultsViewInputTest : protected ShippedKeys, public ResultsViewTest
{
protected:
    ResultsViewInputTest()
    {
        m_a = File("a.txt", "1\n2\n3\n4\n5\n");
        m_view.Clear();
        m_view.AddLine(m_a.c_str(), nullptr, -1);
        m_view.AddLine(" 2: 2", m_a.c_str(), 2);
        m_view.AddLine(" 4: 4", m_a.c_str(), 4);
        auto& output = dynamic_cast<ContainerTabbed&>(*m_gui->GetWidgetByName("OutputWindow"));
        output.SetForeground(output.IndexOf(&m_view));
        Step(0.3, true);
    }

    // Down in one frame, up in the next, with the modifiers held around it.
    void Tap(std::initializer_list<int> modifiers, int code)
    {
        // The modifiers go down before the key and come up only after a step, so they are still
        // held in the frame that handles the key.
        for (const int modifier : modifiers) {
            m_input->HandleKeyMessage(KeyMessage::KeyDown, modifier);
        }
        PressKey(code);
        Step();
        for (const int modifier : modifiers) {
            m_input->HandleKeyMessage(KeyMessage::KeyUp, modifier);
        }
        Step();
    }

    // Where line `line` of the view is drawn, a little in from the left.
    int LineY(int line) const
    {
        // Half a line height puts the point in the middle of the row. The scroll position is not
        // taken into account, so this holds only while the view is at its top.
        return m_view.m_top + line * m_view.m_lineHeight + m_view.m_lineHeight / 2;
    }

    // The file that both results link to.
    std::string m_a;
};

TEST_F(ResultsViewInputTest, KeysMoveSelectCopyAndStepThroughResults)
{
    m_gui->SetFocus(&m_view);
    // The lines: the empty one a cleared view starts with, the heading, two results.
    Tap({}, KeyCode::Down);
    Tap({}, KeyCode::Down);
    EXPECT_EQ(m_view.m_cursorLine, 2);
    Tap({KeyCode::Shift}, KeyCode::End);
    EXPECT_TRUE(m_view.m_selecting);
    Tap({KeyCode::Ctrl}, 'C');
    EXPECT_STREQ(g_clipboard.GetText(), " 2: 2");

    // F4 and Shift+F4 work wherever the focus is.
    m_gui->SetFocus(m_dvm);
    Tap({}, KeyCode::F1 + 3);
    EXPECT_EQ(m_view.m_cursorLine, 3);
    EXPECT_EQ(CurrentPath(), m_a);
    EXPECT_EQ(DocCursorLine(), 3);
    Tap({KeyCode::Shift}, KeyCode::F1 + 3);
    EXPECT_EQ(m_view.m_cursorLine, 2);
    EXPECT_EQ(DocCursorLine(), 1);
}

TEST_F(ResultsViewInputTest, ClickPlacesTheCursorDragSelectsAndDoubleClickShowsTheResult)
{
    // Two pixels in from the edge is still before the first character, which gives column 0.
    const int x = m_view.m_left + 2;
    Click(x, LineY(1));
    EXPECT_EQ(m_gui->m_focus, &m_view);
    EXPECT_EQ(m_view.m_cursorLine, 1);
    EXPECT_EQ(m_view.m_cursorX, 0);
    EXPECT_FALSE(m_view.m_selecting);

    PressLeft(x, LineY(1));
    Step();
    // Far to the right of the five characters of " 2: 2", so the cursor stops at the end of the
    // line, column 5.
    MoveMouse(m_view.m_left + 500, LineY(2));
    Step();
    ReleaseLeft();
    Step();
    EXPECT_TRUE(m_view.m_selecting);
    EXPECT_EQ(m_view.m_anchorLine, 1);
    EXPECT_EQ(m_view.m_cursorLine, 2);
    EXPECT_EQ(m_view.m_cursorX, 5);
    // Neither the single click nor the drag over a result may open its file.
    EXPECT_EQ(m_dvm->NumDocs(), 0);

    for (int press = 0; press < 2; ++press) {
        PressLeft(x, LineY(3));
        Step(0.05);
        ReleaseLeft();
        Step(0.05);
    }
    EXPECT_EQ(CurrentPath(), m_a);
    EXPECT_EQ(DocCursorLine(), 3);
}

TEST_F(ResultsViewInputTest, TheContextMenuCopiesAndTheCloseButtonHidesTheOutputWindow)
{
    m_view.SetCursor(0, 2, false);
    m_view.SetCursor(3, 2, true);
    g_clipboard.SetText("before", 7);
    MoveMouse(m_view.m_left + 100, LineY(2));
    m_input->HandleMouseButton(MouseButton::Right, true);
    Step();
    m_input->HandleMouseButton(MouseButton::Right, false);
    Step();
    auto& bar = dynamic_cast<MenuBar&>(*m_gui->GetWidgetByName("MenuBar"));
    ASSERT_NE(bar.m_contextMenu, nullptr);
    EXPECT_EQ(bar.m_contextMenu->m_title, "ResultsView Context Menu");
    ASSERT_EQ(bar.m_contextMenu->m_items.size(), 1u);
    EXPECT_EQ(bar.m_contextMenu->m_items[0].m_label, "Copy");
    bar.m_contextMenu->Activate(bar.m_contextMenu->m_items[0]);
    Step();
    EXPECT_STREQ(g_clipboard.GetText(), " 2:");

    Widget& output = *m_gui->GetWidgetByName("OutputWindow");
    // The close button's corner is 35 pixels in from the right edge and 4 below the top, and the 8
    // added to both lands inside it. In a view 400 wide that is 373 from the left.
    Click(m_view.m_left + m_view.m_width - 35 + 8, m_view.m_top + 4 + 8);
    EXPECT_TRUE(output.IsHidden());
}

TEST_F(ResultsViewInputTest, DrawsTheTextTheCurrentLineBandAndTheCursorOfTheFocusedView)
{
    const auto pixel = [](int x, int y) { return g_backBuffer.GetPixel(x, y); };
    // Converts a colour of the theme to the form in which the back buffer stores it, so that both
    // can be compared directly.
    const auto value = [this](GuiColour::Index index) {
        return PixelValue(m_gui->m_colours[index]);
    };
    // A row of solid characters, so that a scan across the middle of the line is sure to meet some
    // ink.
    m_view.AddLine("#####", nullptr, -1);  // line 4
    m_gui->SetFocus(&m_view);
    m_view.SetCursor(0, 4, false);
    Step(0.3, true);
    const int bandTop = m_view.m_top + 4 * m_view.m_lineHeight + 1;
    const int middle = bandTop + m_view.m_lineHeight / 2;
    // Measured from the text area and not the full width. The samples 40 pixels inside this edge
    // lie well past the short text.
    const int right = m_view.m_left + m_view.m_textAreaWidth;
    EXPECT_EQ(pixel(right - 40, middle), value(GuiColour::Highlight));
    EXPECT_EQ(pixel(right - 40, bandTop), value(GuiColour::StrongHighlight));
    EXPECT_EQ(pixel(right - 40, middle - m_view.m_lineHeight), value(GuiColour::FocusedBackground));
    // The cursor, two pixels wide at the line's start, then the text after the 3-pixel margin.
    EXPECT_EQ(pixel(m_view.m_left + 3, middle), value(GuiColour::TextNormal));
    // Counts pixels that differ from the band over the width of five characters. The scan starts
    // at 6 to leave out the cursor, and asks only for more than none because the exact number
    // depends on the font.
    int inked = 0;
    for (int x = m_view.m_left + 6; x < m_view.m_left + 3 + 5 * g_mainFont.m_charWidth; ++x) {
        inked += pixel(x, middle) != value(GuiColour::Highlight) ? 1 : 0;
    }
    EXPECT_GT(inked, 0);

    // A selection from the start of line 3 (" 4: 4") to the middle of line 4.
    m_view.SetCursor(0, 3, false);
    m_view.SetCursor(2, 4, true);
    // The pixels come from the last drawn frame, so the new selection has to be drawn before they
    // are read.
    Step(0.3, true);
    const int above = middle - m_view.m_lineHeight;
    // The middle of the first character of " 4: 4", a space, where no ink covers the selection
    // colour.
    const int inSpace = m_view.m_left + 3 + g_mainFont.m_charWidth / 2;
    EXPECT_EQ(pixel(inSpace, above), value(GuiColour::SelectionBlock));
    EXPECT_EQ(pixel(right - 40, above), value(GuiColour::FocusedBackground));
}

}  // namespace
