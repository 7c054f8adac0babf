/*
 * Drives the document manager m_dvm through commands, typed text, row clicks, key messages and
 * direct calls, then checks its sorted list, the current document, the window title, the files on
 * disk and the status bar. Files are made under m_folder, so expected paths are built from it. A
 * message dialog takes its answer from a queue, so each answer is queued before the action that
 * asks. Key handling, quitting and painting are checked after Step has run a frame. Document
 * indexes follow the sorted list, not the order of opening, and DocumentKeysTest adds the shipped
 * key bindings for the tests that press real keys.
 */
#include "command/command_result.h"
#include "document/document.h"
#include "editor/breakpoints_manager.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/document_commands.h"
#include "editor/recent_files.h"
#include "gui/menu.h"
#include "gui/menu_bar.h"
#include "lib/key_codes.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"

#include "gui/status_bar.h"
#include "unit/editor/doc_view_manager_fixture.h"
#include "unit/gui/shipped_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

TEST_F(DocViewManagerTest, TheStartUpUntitledDocumentMakesWayUntilItIsTyped)
{
    // The first pass leaves the untitled document untouched, so a.txt takes its place and one
    // document remains. The second types into it first, so both remain and the count is 2.
    for (bool typed : {false, true}) {
        Send("CloseAll");
        m_dvm->NewUntitled();
        // Set again on each pass, after NewUntitled has made the document that the flag is to
        // apply to.
        m_dvm->m_replaceUntitled = true;
        if (typed) {
            Type("keep me");
        }
        const std::string path = File("a.txt");
        ASSERT_GE(m_dvm->Open(path.c_str()), 0);
        EXPECT_EQ(CurrentPath(), path);
        EXPECT_EQ(m_dvm->NumDocs(), typed ? 2 : 1) << "typed " << typed;
        // On the typed pass the untitled document is modified, and this No lets CloseAll drop it
        // without saving.
        QueueMessageDialogAnswer(ResultNo);
        Send("CloseAll");
    }
}

TEST_F(DocViewManagerTest, WithNoDocumentLeftTheDocumentAreaIsPaintedOver)
{
    m_dvm->Open(File("a.txt").c_str());
    Send("CloseAll");
    // Runs a frame after the close, so the pixel planted below goes in after that frame's painting
    // and has to be cleared by the next one.
    Step();
    Widget* blank = m_gui->GetWidgetByName("BLANK_FOR_DOCVIEW_MANAGER");
    ASSERT_NE(blank, nullptr);
    // The middle of the blank widget lies well clear of its edges, so neither a border nor a
    // neighbour decides the colour found there.
    const int x = blank->m_left + blank->m_width / 2;
    const int y = blank->m_top + blank->m_height / 2;
    // Left over from something drawn there before.
    g_backBuffer.Pixels()[y * g_backBuffer.Width() + x] = 0x123456;
    Step(0.3, true);
    EXPECT_EQ(g_backBuffer.GetPixel(x, y), PixelValue(m_gui->m_colours[GuiColour::Background]));
}

TEST_F(DocViewManagerTest, UntitledNumbersReuseTheLowestFreeOne)
{
    m_dvm->NewUntitled();
    m_dvm->NewUntitled();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"*** Untitled ***/001", "*** Untitled ***/002"}));
    // Index 0 is number 001, which leaves 002 open. The next untitled document must take the free
    // 001 rather than 003, and so sorts ahead of the older 002.
    m_dvm->CloseDoc(0, true);
    m_dvm->NewUntitled();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"*** Untitled ***/001", "*** Untitled ***/002"}));
    EXPECT_EQ(CurrentPath(), "*** Untitled ***/001");
}

TEST_F(DocViewManagerTest, OpeningListsByFolderAndFindsAnOpenFileAgain)
{
    const std::string gamma = File("w/gamma.txt");
    const std::string alpha = File("w/alpha.txt");
    const std::string beta = File("w/Beta.txt");
    const std::string other = File("x/other.txt");
    // Opened out of order, with the x folder in between, so that the order checked below can come
    // from sorting alone.
    for (const std::string& path : {gamma, other, alpha, beta}) {
        m_dvm->Open(path.c_str());
    }
    EXPECT_EQ(Paths(), (std::vector<std::string>{alpha, beta, gamma, other}));
    // Two folder rows and four files make six: row 0 is w/, rows 1 to 3 are alpha, Beta and gamma,
    // row 4 is x/ and row 5 is other.txt. Row numbers therefore run ahead of document indexes.
    ASSERT_EQ(m_dvm->Rows().size(), 6u);
    EXPECT_EQ(m_dvm->Rows()[0].m_text, m_folder.Path() + "/w/");
    EXPECT_EQ(m_dvm->Rows()[4].m_text, m_folder.Path() + "/x/");
    // Beta.txt, opened last, sorts between alpha.txt and gamma.txt whatever its case.
    EXPECT_EQ(m_dvm->Rows()[2].m_text, "Beta.txt");
    EXPECT_TRUE(m_dvm->Rows()[2].m_selected);
    EXPECT_FALSE(m_dvm->Rows()[3].m_selected);

    // The path is reduced to its plain form before it is compared, so this spelling finds the
    // gamma.txt already open. The result is its document index 2, although its row is 3.
    EXPECT_EQ(m_dvm->Open((m_folder.Path() + "/w/../w/gamma.txt").c_str()), 2);
    EXPECT_EQ(m_dvm->NumDocs(), 4);
    EXPECT_EQ(CurrentPath(), gamma);
    // A failed open returns -1 and must add no document, so the count stays at 4.
    EXPECT_EQ(m_dvm->Open((m_folder.Path() + "/missing.txt").c_str()), -1);
    EXPECT_EQ(m_dvm->NumDocs(), 4);
}

TEST_F(DocViewManagerTest, ClosingAModifiedDocumentAsksAndHonoursTheAnswer)
{
    struct Case {
        MessageDialogResult answer;
        bool closed;
        std::string onDisk;
    };
    // Cancel keeps both the document and the old file, No closes without writing, and Yes writes
    // and then closes. Typing "new " at the start of "old" gives "new old" on disk.
    const Case cases[] = {
        {ResultCancel, false, "old\n"},
        {ResultNo, true, "old\n"},
        {ResultYes, true, "new old\n"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same file contents, whatever the case before it wrote.
        const std::string path = File("c.txt", "old\n");
        m_dvm->Open(path.c_str());
        Type("new ");
        QueueMessageDialogAnswer(c.answer);
        Send("Close");
        // Taking the answered dialogs also empties the record, so the size of 1 counts this case's
        // question and none from earlier.
        const auto asked = TakeAnsweredMessageDialogs();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "Save changes to " + path);
        EXPECT_EQ(asked[0].kind, MessageDialogKind::YesNoCancel);
        EXPECT_EQ(m_dvm->NumDocs(), c.closed ? 0 : 1) << c.answer;
        EXPECT_EQ(ReadAll(path), c.onDisk) << c.answer;
        if (!c.closed) {
            // Closing it unsaved for the next case asks again; that question is not the
            // next case's.
            QueueMessageDialogAnswer(ResultNo);
            Send("Close");
            EXPECT_EQ(TakeAnsweredMessageDialogs().size(), 1u);
            EXPECT_EQ(m_dvm->NumDocs(), 0);
        }
    }
    // With every document closed, the file is still at the head of the recent list.
    EXPECT_EQ(g_recentFiles.Paths().front(), m_folder.Path() + "/c.txt");
}

TEST_F(DocViewManagerTest, CancellingOneOfSeveralSelectedClosesStillClosesTheOthers)
{
    const std::string a = File("a.txt");
    const std::string b = File("b.txt");
    const std::string c = File("c.txt");
    for (const std::string& path : {a, b, c}) {
        m_dvm->Open(path.c_str());
    }
    // Opening an open file again makes it current without adding a second copy, so the text typed
    // next goes into b.txt.
    m_dvm->Open(b.c_str());
    Type("changed ");
    // Click a.txt, then Shift-click c.txt: all three files are selected.
    ClickRow(1);
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Shift);
    ClickRow(3);
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Shift);
    ASSERT_EQ(Send("GetAllSelectedFilenames"), a + "\n" + b + "\n" + c);
    // One answer is enough, because b.txt is the only modified file of the three. The Cancel must
    // spare b.txt alone and not stop the closing of c.txt, which comes after it.
    QueueMessageDialogAnswer(ResultCancel);
    Send("CloseAllSelected");
    EXPECT_EQ(Paths(), (std::vector<std::string>{b}));
    EXPECT_EQ(CurrentPath(), b);
    // b.txt is still modified after the Cancel, so closing it asks once more.
    QueueMessageDialogAnswer(ResultNo);
    Send("CloseAll");
}

TEST_F(DocViewManagerTest, SaveAsRefusesOpenFilesAndAsksBeforeOverwriting)
{
    const std::string a = File("a.txt", "alpha\n");
    const std::string b = File("b.txt", "beta\n");
    m_dvm->Open(b.c_str());
    // Opened second but sorted first, a.txt is index 0, the document that the SaveAs calls below
    // act on.
    m_dvm->Open(a.c_str());

    // The document's own path is refused just like the path of another open document.
    for (const std::string& target : {a, b}) {
        // Ok here only dismisses the message; the save is still refused.
        QueueMessageDialogAnswer(ResultOk);
        EXPECT_FALSE(m_dvm->SaveAs(0, target.c_str()));
        const auto asked = TakeAnsweredMessageDialogs();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text,
                  "A file with that name is already open.\nPlease close it before saving over it.");
    }
    EXPECT_FALSE(m_dvm->SaveAs(0, ""));

    // z.txt is on disk but not open, so this time there is a question to answer: Cancel leaves its
    // contents alone and Ok replaces them.
    const std::string existing = File("z.txt", "keep\n");
    QueueMessageDialogAnswer(ResultCancel);
    EXPECT_FALSE(m_dvm->SaveAs(0, existing.c_str()));
    EXPECT_EQ(ReadAll(existing), "keep\n");

    QueueMessageDialogAnswer(ResultOk);
    // The document takes the new path, and as z.txt sorts after b.txt it moves from index 0 to
    // index 1. An index kept from before a SaveAs may therefore name another document.
    EXPECT_TRUE(m_dvm->SaveAs(0, existing.c_str()));
    EXPECT_EQ(ReadAll(existing), "alpha\n");
    // The renamed document moves to its place in the list and stays current.
    EXPECT_EQ(Paths(), (std::vector<std::string>{b, existing}));
    EXPECT_EQ(CurrentPath(), existing);
}

TEST_F(DocViewManagerTest, SaveAsAndSaveACopyThatFailSayWhyOnTheStatusBar)
{
    const std::string a = File("a.txt", "alpha\n");
    m_dvm->Open(a.c_str());
    // The folder "missing" is not created, so the file cannot be either, and the system's reason
    // is "No such file or directory".
    const std::string target = m_folder.Path() + "/missing/b.txt";
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "SaveACopy" : "SaveAs");
        EXPECT_FALSE(copy ? m_dvm->SaveACopy(0, target.c_str())
                          : m_dvm->SaveAs(0, target.c_str()));
        EXPECT_EQ(std::string(g_statusBar->m_message),
                  "Couldn't save file " + target + " (No such file or directory)");
        EXPECT_TRUE(g_statusBar->m_isError);
    }
    // A save that failed must not rename the document, which keeps the path it can still be saved
    // to.
    EXPECT_EQ(CurrentPath(), a);
}

// Names typed at the command line's "Open file:" and "Save as:" prompts.
TEST_F(DocViewManagerTest, ATypedRelativeNameLiesBesideTheCurrentDocument)
{
    const std::string a = File("w/a.txt", "alpha\n");
    const std::string b = File("w/b.txt", "beta\n");
    m_dvm->Open(a.c_str());
    // Resolved against the folder of a.txt, the current document, and so found as w/b.txt.
    Send("Open", "b.txt");
    EXPECT_EQ(CurrentPath(), b);
    // The "sub/.." pair cancels out in the path itself, so the copy lands in w although the test
    // makes no folder called sub.
    Send("SaveACopy", "sub/../copy.txt");
    EXPECT_EQ(ReadAll(m_folder.Path() + "/w/copy.txt"), "beta\n");
    // Unlike SaveACopy, this changes the current document's own path.
    Send("SaveAs", "renamed.txt");
    EXPECT_EQ(CurrentPath(), m_folder.Path() + "/w/renamed.txt");

    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    // HOME is pointed at w so that "~/copy.txt" names the copy saved above. The environment
    // belongs to the whole process, so the value is put back afterwards.
    setenv("HOME", (m_folder.Path() + "/w").c_str(), 1);
    Send("Open", "~/copy.txt");
    EXPECT_EQ(CurrentPath(), m_folder.Path() + "/w/copy.txt");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(DocViewManagerTest, ControlHeldWalksTheRecentOrderAndReleasingCommitsIt)
{
    const std::string a = File("a.txt");
    const std::string b = File("b.txt");
    const std::string c = File("c.txt");
    const std::string d = File("d.txt");
    for (const std::string& path : {a, b, c, d}) {
        m_dvm->Open(path.c_str());
    }
    m_gui->SetFocus(m_dvm->GetCurrentView());
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Ctrl);
    Step();
    // The recent order is d, c, b, a. While Ctrl is held it stays frozen, so two steps go to c and
    // then b. Were c moved to the front after the first step, the second would return to d.
    Send("NextDoc");
    Step();
    Send("NextDoc");
    Step();
    EXPECT_EQ(CurrentPath(), b);
    // Releasing Ctrl moves b to the front, which makes the order b, d, c, a. The next step from b
    // therefore leads to d.
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Ctrl);
    Step();
    Step();
    // b is now the most recent: one step back from it wraps to the least recent, a.
    Send("NextDoc");
    EXPECT_EQ(CurrentPath(), d);
    // The order b, d, c, a still stands here: the first step goes back from d to b, and the second
    // passes the front and comes round to a.
    Send("PrevDoc");
    Send("PrevDoc");
    EXPECT_EQ(CurrentPath(), a);
}

TEST_F(DocViewManagerTest, TitleShowsTheCurrentFileAndAStarWhenModified)
{
    EXPECT_EQ(m_dvm->WindowTitle(), "Scrivlet");
    const std::string a = File("a.txt");
    m_dvm->Open(a.c_str());
    // WindowTitle is called directly above, but m_title is a stored value, so a frame runs before
    // each reading of it.
    Step();
    EXPECT_EQ(m_dvm->m_title, "Scrivlet - [" + a + "]");
    Type("x");
    Step();
    EXPECT_EQ(m_dvm->m_title, "Scrivlet - [" + a + " *]");
}

TEST_F(DocViewManagerTest, OpenedFilesComeBackInRecentOrderWithTheirCursorLines)
{
    const std::string a = File("a.txt", "1\n2\n3\n4\n");
    const std::string b = File("b.txt", "1\n2\n");
    m_dvm->NewUntitled();
    m_dvm->Open(b.c_str());
    m_dvm->Open(a.c_str());
    // The untitled document sorts first in the list, so a is reached through its view.
    ASSERT_EQ(CurrentPath(), a);
    m_dvm->GetCurrentView()->GetDocument().SetCursor(0, 3, false);
    m_dvm->Open(b.c_str());
    m_dvm->GetCurrentView()->GetDocument().SetCursor(0, 1, false);
    // The file lists documents from least to most recent, each with its zero-based cursor line: a
    // with 3, then b with 1. The untitled document is left out, having no file to reopen.
    m_dvm->SaveOpenedFiles();
    EXPECT_EQ(ReadAll(m_folder.Path() + "/opened_files.prj"), a + ", 3\n" + b + ", 1\n");

    QueueMessageDialogAnswer(ResultNo);
    Send("CloseAll");
    m_dvm->RestoreOpenedFiles();
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    // b was written last and so is reopened last, which makes it current again.
    EXPECT_EQ(CurrentPath(), b);
    // Indexes follow the sorted list, so 0 is a and 1 is b, whichever was opened last.
    EXPECT_EQ(m_dvm->GetDocument(0).m_cursorY, 3);
    EXPECT_EQ(m_dvm->GetDocument(1).m_cursorY, 1);
}

TEST_F(DocViewManagerTest, QuitAsksAboutModifiedDocumentsAndCancelKeepsRunning)
{
    const std::string a = File("a.txt", "old\n");
    m_dvm->Open(a.c_str());
    Type("new ");
    QueueMessageDialogAnswer(ResultCancel);
    m_gui->RequestExit();
    Step();
    EXPECT_FALSE(m_gui->m_quit);
    // A cancelled quit must leave no mark on the document saying it need not be asked about, or
    // the next request would drop the change in silence.
    EXPECT_FALSE(m_dvm->GetDocument(0).m_dontAskToSave);

    // Yes saves the change before the quit goes ahead, and quitting also records the open file
    // with its cursor line, 0.
    QueueMessageDialogAnswer(ResultYes);
    m_gui->RequestExit();
    Step();
    EXPECT_TRUE(m_gui->m_quit);
    EXPECT_EQ(ReadAll(a), "new old\n");
    EXPECT_EQ(ReadAll(m_folder.Path() + "/opened_files.prj"), a + ", 0\n");
}

TEST_F(DocViewManagerTest, DroppedAndHandedOverFilesOpenThroughTheWindow)
{
    // The window reaches the document manager through this handler, so calling it below takes the
    // same path as a file dropped on the window.
    ASSERT_EQ(m_windows->m_fileOpenHandler, m_dvm);
    const std::string a = File("dropped.txt");
    m_windows->m_fileOpenHandler->OpenFileRequest(a.c_str());
    EXPECT_EQ(CurrentPath(), a);
    EXPECT_EQ(GetCurrentDocView(), m_dvm->GetCurrentView());
}

// A file handed over, dropped or named that cannot be opened leaves no document, and the status
// bar gives the system's reason (a FIFO once hung the editor, a loop of links was "missing").
TEST_F(DocViewManagerTest, AFileThatCannotBeOpenedSaysWhyOnTheStatusBar)
{
    const std::string fifo = m_folder.Path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = m_folder.Path() + "/loop.txt";
    // The link's target is its own name, looked up in its own folder, so following it leads back
    // to itself until the system gives up.
    std::filesystem::create_symlink("loop.txt", loop);
    const std::string folder = m_folder.Path() + "/folder";
    std::filesystem::create_directory(folder);
    // The reasons for the pipe and the folder describe what the path is; the other two are the
    // system's own error texts.
    const struct {
        std::string path;
        const char* reason;
    } rows[] = {
        {fifo, "it is not a regular file"},
        {loop, "Too many levels of symbolic links"},
        {folder, "it is a folder"},
        {m_folder.Path() + "/missing.txt", "No such file or directory"},
    };
    // Counted before the loop, so every row is held to the same number and a document left behind
    // by one of them shows up.
    const int documents = m_dvm->NumDocs();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        m_windows->m_fileOpenHandler->OpenFileRequest(row.path.c_str());
        EXPECT_EQ(std::string(g_statusBar->m_message),
                  "Couldn't open file " + row.path + " (" + row.reason + ")");
        EXPECT_TRUE(g_statusBar->m_isError);
        EXPECT_EQ(m_dvm->NumDocs(), documents);
    }
}

namespace {

// The document manager with the shipped key bindings, keys pressed as a user presses them.
class DocumentKeysTest : protected ShippedKeys, public DocViewManagerTest
{
protected:
    // Down in one frame, up in the next, with the character the key types, if any.
    void Tap(int code, const char* typed = "")
    {
        // The key and its character both go in before the first Step, so a single frame sees them
        // together, as with a real Enter.
        PressKey(code);
        TypeText(typed);
        Step();
        Step();
    }
};

}  // namespace

TEST_F(DocumentKeysTest, ArrowsHomeAndEndMoveThroughTheListAndEnterGoesToTheDocument)
{
    const std::string a = File("a.txt");
    const std::string b = File("b.txt");
    const std::string c = File("c.txt");
    for (const std::string& path : {a, b, c}) {
        m_dvm->Open(path.c_str());
    }
    m_gui->SetFocus(m_dvm);
    Step();

    // c.txt, opened last, is current at the start, so the first Up leads to b. The focus must stay
    // on the list after each key for the next one to reach it.
    const struct {
        int key;
        std::string current;
    } steps[] = {{KeyCode::Up, b},  {KeyCode::Up, a},   {KeyCode::Down, b},
                 {KeyCode::End, c}, {KeyCode::Home, a}, {KeyCode::Down, b}};
    for (const auto& step : steps) {
        Tap(step.key);
        EXPECT_EQ(CurrentPath(), step.current) << "after key " << step.key;
        EXPECT_EQ(m_gui->m_focus, m_dvm) << "after key " << step.key;
    }

    // Enter takes the user into the chosen document, where keys and typing act on its text.
    Tap(KeyCode::Enter, "\r");
    ASSERT_NE(m_dvm->GetCurrentView(), nullptr);
    EXPECT_EQ(m_gui->m_focus, m_dvm->GetCurrentView());
    Document& document = m_dvm->GetCurrentView()->GetDocument();
    EXPECT_EQ(document.GetFilename(), b);
    // Enter moves the focus to the document while its "\r" is still to be handled. Were that
    // character passed on to the newly focused view, the file would gain a line.
    EXPECT_FALSE(document.IsModified()) << "the Enter that chose the document typed nothing";
    Tap(KeyCode::Down);
    EXPECT_EQ(CurrentPath(), b);
    EXPECT_EQ(document.m_cursorY, 1);
    TypeText("x");
    Step();
    EXPECT_EQ(std::string(document.GetLine(1)), "x");
}

TEST_F(DocumentKeysTest, AFileChosenByAClickTakesTheKeysAndASelectingClickLeavesThemOnTheList)
{
    const std::string a = File("a.txt");
    const std::string b = File("b.txt");
    for (const std::string& path : {a, b}) {
        m_dvm->Open(path.c_str());
    }
    m_gui->SetFocus(m_dvm);
    Step();

    // Row 0 is the folder, so this is a.txt. A plain click both chooses the file and moves the
    // focus into its text.
    ClickRow(1);
    ASSERT_EQ(CurrentPath(), a);
    ASSERT_NE(m_dvm->GetCurrentView(), nullptr);
    EXPECT_EQ(m_gui->m_focus, m_dvm->GetCurrentView());
    Document& document = m_dvm->GetCurrentView()->GetDocument();
    Tap(KeyCode::Down);
    TypeText("x");
    Step();
    EXPECT_EQ(std::string(document.GetLine(1)), "x");
    EXPECT_EQ(CurrentPath(), a);

    // Ctrl-clicking b adds it to the selection without choosing it: the list keeps the keys.
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Ctrl);
    ClickRow(2);
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Ctrl);
    Step();
    EXPECT_EQ(m_gui->m_focus, m_dvm);
    EXPECT_EQ(CurrentPath(), a);
}

TEST_F(DocumentKeysTest, F9AndTheDebugMenuToggleABreakpointOnTheCursorLine)
{
    // A manager local to this test, so its marks start empty and go away with it.
    BreakpointsManager breakpoints;
    const std::string a = File("a.txt", "1\n2\n3\n");
    m_dvm->Open(a.c_str());
    DocView* view = m_dvm->GetCurrentView();
    ASSERT_NE(view, nullptr);
    m_gui->SetFocus(view);
    view->GetDocument().SetCursor(0, 1, false);
    Step();

    Tap(KeyCode::F(9));
    EXPECT_EQ(breakpoints.FindNext(a.c_str(), 0, 9), 1);

    // In the Debug menu, showing its key; Alt+D and its letter choose it.
    auto* bar = dynamic_cast<MenuBar*>(m_gui->GetWidgetByName("MenuBar"));
    ASSERT_NE(bar, nullptr);
    Menu* debug = bar->FindMenu("Debug");
    ASSERT_NE(debug, nullptr);
    const MenuItem* item = debug->FindItemByHotkey('b');
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_label, "Toggle Breakpoint");
    EXPECT_EQ(item->m_shortcutText, "F9");
    // Alt goes down a frame ahead of D, so it already counts as held when the letter arrives.
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Alt);
    Step();
    Tap('D');
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Alt);
    Step();
    // Asserted before typing, because with the menu closed the "b" would go into the document
    // instead.
    ASSERT_EQ(bar->m_openMenu, debug);
    // Choosing the item toggles the same line a second time, which takes away the mark set by F9.
    // The search then gives -1, and the focus is back in the text.
    TypeText("b");
    Step();
    EXPECT_EQ(breakpoints.FindNext(a.c_str(), 0, 9), -1);
    EXPECT_EQ(m_gui->m_focus, view);
}
