// The functions shipped in data/startup.py, run through "Script" on real documents as their
// keys and menu items run them.

#include "unit/script/python_bridge_fixture.h"

#include "gui/container_tabbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

class StartupFunctionsTest : public PythonBridgeTest
{
protected:
    StartupFunctionsTest() { StartBridge(SCRIVLET_SOURCE_DIR); }

    Document& Doc() { return m_dvm->GetCurrentView()->GetDocument(); }

    // The document's lines joined with "\n".
    std::string Text()
    {
        std::string text;
        for (int y = 0; y < Doc().GetNumLines(); ++y) {
            text += std::string(Doc().GetLine(y)) + (y + 1 < Doc().GetNumLines() ? "\n" : "");
        }
        return text;
    }
};

TEST_F(StartupFunctionsTest, LineAndCaseFunctionsEditTheSelectionOrTheCursorsLine)
{
    const struct {
        const char* function;
        const char* text;
        int x1, y1, x2, y2;  // the selection from (x1, y1) to the cursor at (x2, y2)
        bool windows1252;
        const char* expected;
    } cases[] = {
        // The lines the selection touches are sorted whole; a selection that ends at a line's
        // start leaves that line out.
        {"sort_lines", "pear\nfig\napple\nkiwi", 2, 0, 0, 3, false, "apple\nfig\npear\nkiwi"},
        {"sort_lines", "pear\nfig\napple", 0, 0, 2, 2, false, "apple\nfig\npear"},
        {"sort_lines", "b\na", 1, 0, 1, 0, false, "b\na"},
        {"join_lines", "one\n    two\nthree", 0, 0, 1, 1, false, "one two\nthree"},
        {"join_lines", "one  \n\n  two", 0, 0, 2, 2, false, "one two"},
        {"join_lines", "one\n\ttwo\nthree", 1, 0, 1, 0, false, "one two\nthree"},
        {"join_lines", "last", 2, 0, 2, 0, false, "last"},
        {"duplicate_line", "a\nb", 0, 0, 0, 0, false, "a\na\nb"},
        {"upper_case", "caf\xc3\xa9 au lait", 0, 0, 5, 0, false, "CAF\xc3\x89 au lait"},
        {"lower_case", "ABC", 0, 0, 3, 0, false, "abc"},
        // In Windows-1252, é is 0xE9 and É 0xC9; µ's capital is not in Windows-1252 and stays.
        {"upper_case", "caf\xe9 \xb5", 0, 0, 6, 0, true, "CAF\xc9 \xb5"},
        {"lower_case", "\xc9T\xc9", 0, 0, 3, 0, true, "\xe9t\xe9"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.function) + " on " + item.text);
        ASSERT_GE(m_dvm->Open(File("lines.txt", item.text).c_str()), 0);
        Doc().m_encoding =
            item.windows1252 ? Document::Encoding::Windows1252 : Document::Encoding::Utf8;
        Doc().SetCursor(item.x1, item.y1, false);
        Doc().SetCursor(item.x2, item.y2, true);
        EXPECT_EQ(Call(item.function), "nothing");
        EXPECT_EQ(Text(), item.expected);
        // One undo step takes the edit back.
        SendCommandAndDiscard("test", "CurrentDoc", "Undo", nullptr);
        EXPECT_EQ(Text(), item.text);
        SendCommandAndDiscard("test", "DocViewManager", "Close", nullptr);
    }
    EXPECT_TRUE(OutputLines().empty());
}

// The bytes 0x80 to 0xFF are not UTF-8 text; sorting lines made of them moves them about whole.
TEST_F(StartupFunctionsTest, SortingLinesOfHighBytesKeepsEveryByte)
{
    std::string text;
    std::string sorted;
    for (int c = 0xff; c >= 0x80; --c) {
        text += std::string(1, static_cast<char>(c)) + "x\n";
    }
    for (int c = 0x80; c <= 0xff; ++c) {
        sorted += std::string(1, static_cast<char>(c)) + "x\n";
    }
    const std::string path = File("high.txt", text);
    ASSERT_GE(m_dvm->Open(path.c_str()), 0);
    SendCommandAndDiscard("test", "CurrentDoc", "SelectAll", nullptr);
    Call("sort_lines");
    SendCommandAndDiscard("test", "CurrentDoc", "Save", nullptr);
    EXPECT_EQ(ReadAll(path), sorted);
}

TEST_F(StartupFunctionsTest, InsertDatePutsTodaysDateAtTheCursor)
{
    ASSERT_GE(m_dvm->Open(File("date.txt", "on \n").c_str()), 0);
    Doc().SetCursor(3, 0, false);
    Call("insert_date");
    EXPECT_TRUE(std::regex_match(Text(), std::regex("on \\d{4}-\\d\\d-\\d\\d\n")));
}

TEST_F(StartupFunctionsTest, OpenFileUnderCursorOpensTheNamedFileFromTheDocumentsFolderAtItsLine)
{
    const std::string other = File("notes/other.txt", "1\n2\n3\n");
    ASSERT_GE(m_dvm->Open(File("notes/index.txt", "see other.txt:3 and missing.txt\n").c_str()),
              0);
    Doc().SetCursor(6, 0, false);
    Call("open_file_under_cursor");
    EXPECT_EQ(CurrentPath(), other);
    EXPECT_EQ(Doc().m_cursorY, 2);

    ASSERT_GE(m_dvm->Open((m_folder.Path() + "/notes/index.txt").c_str()), 0);
    Doc().SetCursor(25, 0, false);
    Call("open_file_under_cursor");
    EXPECT_EQ(CurrentPath(), m_folder.Path() + "/notes/index.txt");
    EXPECT_EQ(OutputLines().back(), "No file " + m_folder.Path() + "/notes/missing.txt");
}

TEST_F(StartupFunctionsTest, RunPythonFileShowsTheProgramsOutputTracebackAndExitStatus)
{
    const std::string program = File("prog.py", "print('from the program')\nraise RuntimeError('late')\n");
    ASSERT_GE(m_dvm->Open(program.c_str()), 0);
    Call("run_python_file");
    const std::vector<std::string> lines = OutputLines();
    const auto shows = [&lines](const char* text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(shows("from the program"));
    EXPECT_TRUE(shows("RuntimeError: late"));
    EXPECT_EQ(lines.back(), "prog.py ended with exit status 1.");
    // The output is in front and the document keeps the focus.
    auto& outputWindow = *dynamic_cast<ContainerTabbed*>(m_gui->GetWidgetByName("OutputWindow"));
    EXPECT_EQ(outputWindow.GetForegroundPage(), &Output());
    EXPECT_EQ(m_gui->m_focus, m_dvm->GetCurrentView());
    bool linked = false;
    for (int i = 0; i < Output().NumLines(); ++i) {
        linked = linked || (Output().PathOf(i) && Output().PathOf(i) == program &&
                            Output().Line(i).m_lineNumber == 1);
    }
    EXPECT_TRUE(linked);
}

}  // namespace
