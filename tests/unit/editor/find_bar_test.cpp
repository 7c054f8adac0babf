// The find bar in the main window: its modes and edit boxes, Tab between them, the busy state
// of a find in files, the file-name filters, the walk over a folder and what the Find box is
// given when the bar opens.

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/find_bar.h"
#include "editor/results_view.h"
#include "editor/search_marks.h"
#include "gui/edit_box.h"
#include "gui/icon_button.h"
#include "gui/status_bar.h"
#include "gui/tick_box.h"

#include "support/document_fixture.h"
#include "support/wait_until.h"
#include "unit/gui/main_layout_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Stands in for the results view: keeps the lines it is given.
class FindBarTest : public MainLayoutFixture
{
protected:
    FindBarTest()
        : m_bar(Find<FindBar>("FindBar")), m_results(Find<ResultsView>("SearchResultsView"))
    {
    }

    // The lines the search wrote, as the view shows them, without the empty line the view
    // keeps when it is cleared.
    std::vector<std::string> ResultLines() const
    {
        std::vector<std::string> lines;
        for (int i = 1; i < m_results.NumLines(); ++i) {
            lines.push_back(m_results.Line(i).m_text);
        }
        return lines;
    }

    std::vector<std::string> EditBoxNames() const
    {
        std::vector<std::string> names;
        for (const EditBox* box : m_bar.m_editBoxes) {
            names.push_back(box->GetName());
        }
        return names;
    }

    std::string CurrentBoxName() const
    {
        const EditBox* box = m_bar.CurrentEditBox();
        return box ? box->GetName() : "(none)";
    }

    // Runs frames until the file search, on its own thread, is over; false if it never ends.
    bool RunFilesSearch()
    {
        return WaitUntil([this] {
            Step();
            return !m_bar.IsBusy();
        });
    }

    std::string MakeFolder(const std::vector<std::string>& files)
    {
        const std::filesystem::path root = std::filesystem::path(m_folder.Path()) / "tree";
        for (const std::string& file : files) {
            const std::filesystem::path path = root / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "one\ntwo\n";
        }
        return root.string();
    }

    FindBar& m_bar;
    ResultsView& m_results;
};

}  // namespace

TEST_F(FindBarTest, EachModeHasItsEditBoxesAndHeightAndOpensTheBarAboveTheDocument)
{
    EXPECT_TRUE(m_bar.IsHidden());
    struct Case {
        const char* mode;
        int height;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"mode=0", 48, {"FindEditBox"}},
        {"mode=1", 48, {"FindEditBox", "ReplaceEditBox"}},
        {"mode=2", 70, {"FindEditBox", "PathEditBox", "FilePatternEditBox"}},
        {"mode=3", 92, {"FindEditBox", "ReplaceEditBox", "PathEditBox", "FilePatternEditBox"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mode);
        m_bar.SelectNextEditBox(true);
        EXPECT_EQ(Send("test", "FindBar", "setMode", row.mode), "nothing");
        Step(0.3, true);
        EXPECT_EQ(m_bar.m_height, row.height);
        // The boxes start after their labels and end before the tick boxes and the close
        // button.
        for (const EditBox* box : m_bar.m_editBoxes) {
            EXPECT_EQ(box->m_left, m_bar.m_left + 60);
            EXPECT_GT(box->m_width, 100);
            EXPECT_LT(box->m_left + box->m_width, m_bar.m_matchCase->m_left);
        }
        EXPECT_EQ(m_bar.m_closeButton->m_left + m_bar.m_closeButton->m_width,
                  m_bar.m_left + m_bar.m_width - 4);
        EXPECT_EQ(EditBoxNames(), row.boxes);
        EXPECT_EQ(CurrentBoxName(), "FindEditBox");
        EXPECT_FALSE(m_bar.IsHidden());
        EXPECT_EQ(m_gui->m_focus, &m_bar);
        EXPECT_LE(m_bar.m_top + m_bar.m_height, m_doc->m_top);
        EXPECT_EQ(m_gui->GetWidgetByName("EditBox"), m_bar.CurrentEditBox());
    }

    // Closing gives the focus back to the document, which takes the bar's room again.
    EXPECT_EQ(Send("test", "FindBar", "close"), "nothing");
    Step();
    EXPECT_TRUE(m_bar.IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);
    EXPECT_EQ(Send("test", "FindBar", "toggleHidden"), "nothing");
    EXPECT_FALSE(m_bar.IsHidden());
    EXPECT_EQ(Send("test", "FindBar", "NoSuchCommand"), "(null)");
}

TEST_F(FindBarTest, TabGoesRoundTheBoxesInUse)
{
    struct Case {
        int mode;
        bool openFilesOnly;
        const char* moves;  // n: next, p: previous
        std::vector<std::string> visited;
    };
    const Case cases[] = {
        {0, false, "np", {"FindEditBox", "FindEditBox"}},
        {1, false, "nnp", {"ReplaceEditBox", "FindEditBox", "ReplaceEditBox"}},
        {2, false, "nnnp", {"PathEditBox", "FilePatternEditBox", "FindEditBox",
                            "FilePatternEditBox"}},
        {2, true, "np", {"FindEditBox", "FindEditBox"}},
        {3, false, "pn", {"FilePatternEditBox", "FindEditBox"}},
        {3, true, "nnp", {"ReplaceEditBox", "FindEditBox", "ReplaceEditBox"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.mode) + " " + row.moves);
        SendCommandAndDiscard("test", "SearchInOpenFiles", row.openFilesOnly ? "Select" : "Clear",
                              nullptr);
        m_bar.SetMode(row.mode);
        std::vector<std::string> visited;
        for (const char* move = row.moves; *move; ++move) {
            Send("test", "FindBar", *move == 'n' ? "NextEditBox" : "PrevEditBox");
            visited.push_back(CurrentBoxName());
        }
        EXPECT_EQ(visited, row.visited);
    }

    // Ticking "Search open files only" while the Path box is current brings it back to a box
    // still in use.
    SendCommandAndDiscard("test", "SearchInOpenFiles", "Clear", nullptr);
    m_bar.SetMode(3);
    Send("test", "FindBar", "PrevEditBox");
    ASSERT_EQ(CurrentBoxName(), "FilePatternEditBox");
    SendCommandAndDiscard("test", "SearchInOpenFiles", "Select", nullptr);
    Step();
    EXPECT_EQ(CurrentBoxName(), "ReplaceEditBox");
    SendCommandAndDiscard("test", "SearchInOpenFiles", "Clear", nullptr);
}

TEST_F(FindBarTest, FileFiltersThatDoNotCompileOrAreTooLongAreReported)
{
    m_bar.SetMode(2);
    struct Case {
        const char* filters;
        const char* message;
    };
    const std::string tooLong = "*.c;" + std::string(1000, 'a') + ";*.h";
    const Case cases[] = {
        {"[;*.h", "Regular expression compilation failed in UpdateFilterList (glob was [)"},
        {tooLong.c_str(), "File name filter too long (1000 char limit)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        m_bar.m_filterBox->SetText(row.filters);
        m_bar.UpdateFilterList();
        EXPECT_STREQ(g_statusBar->m_message, row.message);
    }
    m_bar.m_filterBox->SetText("");
    m_bar.UpdateFilterList();
    EXPECT_EQ(m_bar.m_filterBox->GetText(), "*");
}

TEST_F(FindBarTest, AFolderWalkListsMatchingLinesUnderEachFileAndEndsWithTheTotals)
{
    const std::string root = MakeFolder({"a.cpp", "sub/b.h", "sub/deeper/c.txt"});
    const std::string longLine = std::string(10000, 'a') + " one";
    std::ofstream(root + "/a.cpp") << "zero\n";
    std::ofstream(root + "/sub/b.h") << "one\nx one\r\n" << longLine << "\nnone\none";
    m_bar.SetMode(2);
    m_bar.m_wholeWord->m_ticked = true;
    m_bar.m_findBox->SetText("one");
    m_bar.m_pathBox->SetText(root.c_str());
    m_bar.m_filterBox->SetText("*.cpp;*.h");
    EXPECT_EQ(Send("test", "FindBar", "GoButton"), "nothing");
    ASSERT_TRUE(RunFilesSearch());
    m_bar.m_wholeWord->m_ticked = false;
    EXPECT_EQ(ResultLines(),
              (std::vector<std::string>{"Searching in " + root + "/...", "sub/b.h:", " 1: one",
                                        " 2: x one", " 3: " + longLine, " 5: one", "",
                                        "Path contained 3 files", "Filter matched 2 files",
                                        "Match found in 1 files", "Total of 4 matches found"}));
    // Each line goes to its file and line; the cursor is back at the top.
    EXPECT_EQ(m_results.m_cursorLine, 0);
    EXPECT_STREQ(m_results.PathOf(6), (root + "/sub/b.h").c_str());
    EXPECT_EQ(m_results.Line(6).m_lineNumber, 4);  // " 5: one", counted from 0
    EXPECT_EQ(m_results.PathOf(2), nullptr);

    // A folder that cannot be read is reported before the heading, and nothing runs.
    m_bar.m_pathBox->SetText((root + "/missing").c_str());
    Send("test", "FindBar", "EditBoxReturn");
    EXPECT_FALSE(m_bar.IsBusy());
    const std::vector<std::string> missing = ResultLines();
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_FALSE(missing[0].empty());
    EXPECT_EQ(missing[1], "Searching in " + root + "/missing/...");
}

TEST_F(FindBarTest, WhileBusyOnlyStopAndCloseAreTaken)
{
    const std::string root = MakeFolder({"a.txt", "b.txt"});
    struct Case {
        int mode;
        const char* busyMessage;
    };
    const Case cases[] = {
        {2, "Find-in-files is busy. Command ignored."},
        {3, "Replace-in-files is busy. Command ignored."},
    };
    for (const char* stopper : {"stop", "close"}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(stopper) + " " + row.busyMessage);
            m_bar.SetMode(row.mode);
            m_bar.m_findBox->SetText("one");
            m_bar.m_pathBox->SetText(root.c_str());
            Send("test", "FindBar", "GoButton");
            ASSERT_TRUE(m_bar.IsBusy());
            m_bar.Render();
            for (const char* command : {"FindInDoc", "setMode", "GoButton", "open"}) {
                EXPECT_EQ(Send("test", "FindBar", command, "mode=0"), "(null)") << command;
                EXPECT_STREQ(g_statusBar->m_message, row.busyMessage);
            }
            EXPECT_EQ(m_bar.GetMode(), static_cast<FindBarMode>(row.mode));
            EXPECT_EQ(Send("test", "FindBar", stopper), "nothing");
            EXPECT_FALSE(m_bar.IsBusy());
            EXPECT_FALSE(m_bar.IsHidden()) << "closing while busy only stops";
            const std::vector<std::string> lines = ResultLines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines.back(), "Stopped");
        }
    }
}

TEST_F(FindBarTest, OpeningTakesTheSelectionOrTheWordAtTheCursor)
{
    auto* view = Adopt<DocView>(m_doc->m_parent);
    DocumentFixture files;
    ASSERT_TRUE(files.LoadText(view->GetDocument(), "alpha beta_2 gamma\nsecond line\n"));
    m_gui->m_currentDocView = [view] { return view; };
    Document& doc = view->GetDocument();
    struct Case {
        int fromX, fromY, toX, toY;  // a selection when the ends differ
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "alpha"},
        {8, 0, 8, 0, "beta_2"},
        {6, 0, 18, 0, "beta_2 gamma"},
        {12, 0, 6, 1, " gamma\nsecond"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        doc.SetCursor(row.fromX, row.fromY, false);
        doc.SetCursor(row.toX, row.toY, true);
        Send("test", "FindBar", "close");
        Send("test", "FindBar", "open");
        EXPECT_EQ(m_bar.m_findBox->GetText(), row.expected);
    }

    // A search marks its matches in the view until the bar closes.
    Send("test", "FindBar", "FindInDoc");
    EXPECT_TRUE(g_searchMarks.IsActive());
    Send("test", "FindBar", "close");
    EXPECT_FALSE(g_searchMarks.IsActive());
    m_gui->m_currentDocView = [this] { return m_doc; };
}

// A Windows-1252 document's selection reaches the UTF-8 Find box as its characters, and the
// searches and replacements made from the box work on the document's own bytes.
TEST_F(FindBarTest, AWindows1252SelectionIsFoundAndReplacedAsTheDocumentsBytes)
{
    auto* view = Adopt<DocView>(m_doc->m_parent);
    DocumentFixture files;
    ASSERT_TRUE(files.LoadText(view->GetDocument(), "caf\xE9 \x80 caf\xE9\n"));
    m_gui->m_currentDocView = [view] { return view; };
    Document& doc = view->GetDocument();
    ASSERT_EQ(doc.m_encoding, Document::Encoding::Windows1252);

    struct Case {
        int fromX, toX;
        const char* expected;
    };
    const Case cases[] = {
        {0, 4, "caf\xC3\xA9"},
        {5, 6, "\xE2\x82\xAC"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        doc.SetCursor(row.fromX, 0, false);
        doc.SetCursor(row.toX, 0, true);
        Send("test", "FindBar", "close");
        Send("test", "FindBar", "open");
        EXPECT_EQ(m_bar.m_findBox->GetText(), row.expected);
    }

    // Replace mode opened on the first "caf\xE9": a press replaces that match with the bytes
    // of the typed characters and selects the next one.
    doc.SetCursor(0, 0, false);
    doc.SetCursor(4, 0, true);
    Send("test", "FindBar", "setMode", "mode=1");
    ASSERT_EQ(m_bar.m_findBox->GetText(), "caf\xC3\xA9");
    m_bar.m_replaceBox->SetText("\xE2\x82\xAC\xC3\xA9");
    Send("test", "FindBar", "ReplaceInDoc");
    EXPECT_EQ(DocumentFixture::AllText(doc), "\x80\xE9 \x80 caf\xE9\n");
    EXPECT_EQ(doc.m_selectionStartX, 5);
    EXPECT_EQ(doc.m_cursorX, 9);
    Send("test", "FindBar", "close");
    m_gui->m_currentDocView = [this] { return m_doc; };
}

// "..." asks the desktop's folder chooser (a stand-in script on the PATH) on a thread of its
// own; its answer reaches the Path box in a later frame, and a cancel keeps the start folder.
TEST_F(FindBarTest, TheFolderBrowserFillsThePathBoxOrSaysItFailed)
{
    const std::string bin = m_folder.Path() + "/bin";
    const std::string answer = m_folder.Path() + "/answer";
    const std::string log = m_folder.Path() + "/chooser.log";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/zenity") << "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" << log
                                   << "'\n[ -s '" << answer << "' ] || exit 1\n/bin/cat '"
                                   << answer << "'\n";
    std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
    const char* savedPath = getenv("PATH");
    const std::string restorePath = savedPath ? savedPath : "";
    setenv("PATH", bin.c_str(), 1);

    const std::string chosen = m_folder.Path() + "/chosen";
    struct Case {
        std::string answer;
        std::string pathBox;
        const char* status;
    };
    const Case cases[] = {
        {chosen + "\n", chosen, ""},
        {"", "/", "Browse for folder failed"},
    };
    m_bar.SetMode(2);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.answer);
        std::ofstream(answer) << row.answer;
        m_bar.m_pathBox->SetText("somewhere");
        g_statusBar->ShowMessage("%s", "");
        EXPECT_EQ(Send("test", "FindBar", "BrowseButton"), "nothing");
        for (int frame = 0; frame < 2000 && m_bar.m_pathBox->GetText() == "somewhere"; ++frame) {
            usleep(5000);
            Step();
        }
        EXPECT_EQ(m_bar.m_pathBox->GetText(), row.pathBox);
        EXPECT_STREQ(g_statusBar->m_message, row.status);
        std::ifstream logFile(log);
        const std::string asked((std::istreambuf_iterator<char>(logFile)),
                                std::istreambuf_iterator<char>());
        EXPECT_NE(asked.find("--directory"), std::string::npos) << asked;
    }
    setenv("PATH", restorePath.c_str(), 1);
}
