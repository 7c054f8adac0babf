/*
 * Checks FileMarksStore, which keeps marked line numbers for each file path, and
 * BreakpointsManager, which sets such marks by command. The tests set marks with Toggle, then save
 * and reload them or edit a Document and read back where the marks have moved. A store hears of a
 * document's edits without being handed the document, the two being matched by path, so the
 * lifetime of a store matters as well as its contents. Line numbers are zero-based throughout.
 */
#include "command/command_result.h"
#include "command/command_sender.h"
#include "editor/breakpoints_manager.h"
#include "editor/file_marks.h"
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "support/document_fixture.h"
#include "unit/editor/document_commands_fixture.h"
#include "unit/gui/controls_fixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

class FileMarksTest : public testing::Test, protected DocumentFixture
{
protected:
    // Collects the marks by asking for the next one from just past the last found until the answer
    // is negative. With marks 3 and 7 it searches from 0, 4 and 8.
    static std::vector<int> Marks(FileMarksStore& store, const std::string& path)
    {
        std::vector<int> lines;
        for (int line = store.FindNext(path.c_str(), 0, 1 << 30); line >= 0;
             line = store.FindNext(path.c_str(), line + 1, 1 << 30)) {
            lines.push_back(line);
        }
        return lines;
    }

    // Compares paths exactly, unlike the store's own lookup, which ignores case. The store keeps
    // ownership of the entry, and the result is null when no path matches.
    static FileMarks* Entry(FileMarksStore& store, const std::string& path)
    {
        for (const auto& entry : store.Entries()) {
            if (entry->m_path == path) {
                return entry.get();
            }
        }
        return nullptr;
    }

    std::string StorePath() const { return Folder() + "/marks.txt"; }
};

// In seconds, the unit of time() and of the stamps.
constexpr int64_t kDay = 24 * 60 * 60;

}  // namespace

TEST_F(FileMarksTest, PathsWithSpacesComeBackAndTheOldUnquotedFormIsStillRead)
{
    const std::string spaced = "/home/me/My Files/a b.txt";
    {
        FileMarksStore store;
        // Toggled as 7 then 3 but written as 3 7, since marks are kept in ascending order.
        store.Toggle(7, spaced.c_str());
        store.Toggle(3, spaced.c_str());
        store.Toggle(1, "/plain.txt");
        store.Save(StorePath().c_str());
        const int64_t stamp = Entry(store, "/plain.txt")->m_stamp;
        const std::string written = std::to_string(stamp);
        // Quotes go only round the path that contains spaces. Each number, the last included, is
        // followed by a space.
        EXPECT_EQ(ReadBytes(StorePath()),
                  "\"" + spaced + "\" " + written + " 3 7 \n/plain.txt " + written + " 1 \n");
    }
    FileMarksStore store;
    store.Load(StorePath().c_str());
    EXPECT_EQ(Marks(store, spaced), (std::vector<int>{3, 7}));
    EXPECT_EQ(Marks(store, "/PLAIN.TXT"), (std::vector<int>{1}));  // paths compare ignoring case

    // The "#" line and the empty line must yield no entry, which leaves the one unquoted path.
    WriteBytes("old.txt", "# written before paths were quoted\n/old/file.cpp 1700000000 4 9 \n\n");
    FileMarksStore old;
    old.Load((Folder() + "/old.txt").c_str());
    ASSERT_EQ(old.Entries().size(), 1u);
    EXPECT_EQ(old.Entries()[0]->m_stamp, 1700000000);
    EXPECT_EQ(Marks(old, "/old/file.cpp"), (std::vector<int>{4, 9}));

    FileMarksStore none;
    // Loading a file that does not exist leaves the store empty and raises no error.
    none.Load((Folder() + "/absent.txt").c_str());
    EXPECT_TRUE(none.Entries().empty());
}

// A store edited by hand: marks come back ascending and each once, none below the first line,
// a line naming no file is no entry, and any stamp ages without overflowing (found by the
// store's fuzz target).
TEST_F(FileMarksTest, AHandEditedStoreReadsAsAscendingMarksOfNamedFiles)
{
    // A current stamp keeps /a.txt young enough to survive the save further down.
    const std::string now = std::to_string(time(nullptr));
    // From 9 3 3 -2 5 the repeated 3 and the negative line are dropped and the rest sorted, giving
    // 3 5 9. The last stamp is the lowest 64-bit value, so simply subtracting it from the present
    // time would overflow.
    WriteBytes("edited.txt", "/a.txt " + now + " 9 3 3 -2 5\n\"\" " + now +
                                 " 4\n/ancient.txt -9223372036854775808 1\n");
    FileMarksStore store;
    store.Load((Folder() + "/edited.txt").c_str());
    ASSERT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(Marks(store, "/a.txt"), (std::vector<int>{3, 5, 9}));
    EXPECT_TRUE(store.HasMark("/a.txt", 9));
    // The new mark goes in between 3 and 5, which relies on the loaded marks having been sorted.
    store.Toggle(4, "/a.txt");
    EXPECT_EQ(Marks(store, "/a.txt"), (std::vector<int>{3, 4, 5, 9}));

    // The save drops the entry stamped at the start of time without the age overflowing.
    store.Save(StorePath().c_str());
    FileMarksStore saved;
    saved.Load(StorePath().c_str());
    ASSERT_EQ(saved.Entries().size(), 1u);
    EXPECT_EQ(saved.Entries()[0]->m_path, "/a.txt");
}

TEST_F(FileMarksTest, MarksUntouchedForAYearAreNotSaved)
{
    const int64_t now = static_cast<int64_t>(time(nullptr));
    {
        FileMarksStore store;
        store.Toggle(1, "/stale.txt");
        store.Toggle(2, "/recent.txt");
        store.Toggle(5, "/emptied.txt");
        // The second toggle takes the mark away again, but the entry stays, with its stamp and no
        // lines.
        store.Toggle(5, "/emptied.txt");
        // Stamps of 366 and 364 days fall on either side of the year's limit, so the first entry
        // is dropped and the second kept.
        Entry(store, "/stale.txt")->m_stamp = now - 366 * kDay;
        Entry(store, "/recent.txt")->m_stamp = now - 364 * kDay;
        store.Save(StorePath().c_str());
    }
    FileMarksStore store;
    store.Load(StorePath().c_str());
    ASSERT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(store.Entries()[0]->m_path, "/recent.txt");
    EXPECT_EQ(store.Entries()[1]->m_path, "/emptied.txt");  // kept with its stamp, no marks
    EXPECT_EQ(store.Entries()[1]->m_lines.Size(), 0);
}

TEST_F(FileMarksTest, MarksFollowLinesSplitAndJoinedInTheirFileOnly)
{
    Document doc;
    ASSERT_TRUE(LoadText(doc, "0\n1\n2\n3\n4\nfive\nsix\n7\n8"));
    const std::string path = doc.GetFilename();
    FileMarksStore store;
    store.Toggle(5, path.c_str());
    store.Toggle(7, path.c_str());
    store.Toggle(5, "/elsewhere.txt");

    // "five" splits after "fi". Its mark goes with the second half, from 5 to 6, and the mark on 7
    // moves to 8.
    doc.Insert(2, 5, '\r');  // splits line 5
    EXPECT_EQ(Marks(store, path), (std::vector<int>{6, 8}));
    // Typing within a line moves no marks. It turns "ve" into "xve", so the join below gives
    // "fixve" and the next join is at column 5.
    doc.Insert(0, 6, 'x');
    doc.Delete(2, 5);  // joins lines 5 and 6: the mark moves up onto the joined line
    EXPECT_EQ(Marks(store, path), (std::vector<int>{5, 7}));
    store.Toggle(6, path.c_str());
    doc.Delete(5, 5);  // joins 5 and 6 again: 5's mark goes, 6's takes its place
    EXPECT_EQ(Marks(store, path), (std::vector<int>{5, 6}));
    EXPECT_EQ(Marks(store, "/elsewhere.txt"), (std::vector<int>{5}));

    // A store that has gone hears of no more edits.
    { FileMarksStore gone; }
    // This edit comes after that store's destruction, so it must no longer be registered for
    // edits, or a dead object would be called.
    doc.Insert(0, 0, '\r');
}

TEST_F(FileMarksTest, UndoingADeleteBringsBackTheMarksOfItsLinesAndRedoTakesThemAgain)
{
    // Each row starts with marks on 2, 3 and 4. When two marked lines join, the upper mark goes
    // and the lower one moves up: joining 3 onto 2 turns 2, 3, 4 into 2, 3.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> deletes;  // (x, y), in one undo step
        std::vector<int> marksAfter;
    } rows[] = {
        {"lines 2 and 3 deleted whole", {{0, 2}, {0, 2}, {0, 2}, {0, 2}}, {2}},
        // The join moves line 2's mark up onto line 1.
        {"line 2 deleted from the end of line 1", {{1, 1}, {1, 1}}, {1, 2, 3}},
        {"lines 3 and 2 deleted by Backspace", {{0, 4}, {1, 3}, {0, 3}, {1, 2}, {0, 2}}, {2}},
        {"line 3 joined onto line 2", {{1, 2}}, {2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Document doc;
        ASSERT_TRUE(LoadText(doc, "0\n1\n2\n3\n4\n5"));
        const std::string path = doc.GetFilename();
        FileMarksStore store;
        for (const int line : {2, 3, 4}) {
            store.Toggle(line, path.c_str());
        }
        // The group makes all of a row's deletes one step, so a single Undo restores the whole
        // text.
        doc.StartUndoGroup();
        for (const auto& [x, y] : row.deletes) {
            doc.Delete(x, y);
        }
        doc.EndUndoGroup();
        EXPECT_EQ(Marks(store, path), row.marksAfter);
        const std::string edited = AllText(doc);
        int x = 0;
        int y = 0;
        // The second round checks that a redo records the marks it takes away, so that undoing it
        // can bring them back again.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(doc.Undo(&x, &y));
            EXPECT_EQ(AllText(doc), "0\n1\n2\n3\n4\n5");
            EXPECT_EQ(Marks(store, path), (std::vector<int>{2, 3, 4}));
            ASSERT_TRUE(doc.Redo(&x, &y));
            EXPECT_EQ(AllText(doc), edited);
            EXPECT_EQ(Marks(store, path), row.marksAfter);
        }
    }

    // A store that has gone is not asked to give marks back.
    Document doc;
    ASSERT_TRUE(LoadText(doc, "a\nb"));
    {
        // This store is destroyed after the delete but before the undo, which must still restore
        // the text.
        FileMarksStore gone;
        gone.Toggle(0, doc.GetFilename());
        doc.Delete(1, 0);
    }
    int x = 0;
    int y = 0;
    EXPECT_TRUE(doc.Undo(&x, &y));
    EXPECT_EQ(AllText(doc), "a\nb");
}

TEST_F(FileMarksTest, AFileThatCannotBeCreatedIsAFatalAssertion)
{
    // Clears whatever is left in the queue, so the No below is the answer this assertion gets.
    ClearMessageDialogAnswers();
    QueueMessageDialogAnswer(ResultNo);
    FileMarksStore store;
    store.Toggle(1, "/a.txt");
    // The folder "missing" is not created, so the save cannot create its file.
    const std::string path = Folder() + "/missing/marks.txt";
    store.Save(path.c_str());
    const std::vector<AnsweredMessageDialog> shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("Couldn't create " + path), std::string::npos);
    // This flag is global, so it is put back to keep later assertions from being silenced.
    g_releaseAssertsSilenced = false;
    ClearMessageDialogAnswers();
}

namespace {

using BreakpointsTest = DocumentCommandsFixture;

}  // namespace

TEST_F(BreakpointsTest, ToggleBreakpointMarksTheCurrentDocumentsLineUnlessItIsUntitled)
{
    RecordingDirectory directory;
    // The sender is global and holds a pointer to a local object, so it must be cleared before the
    // test returns.
    g_commandSender.SetWidgetDirectory(&directory);
    BreakpointsManager breakpoints;
    // The callback reads m_doc at each call, so it also sees the document put in its place further
    // down.
    breakpoints.m_currentDocument = [this] { return m_doc.get(); };
    Open("a\n|b");

    OwnedCommandResult unknown(SendCommand("test", "BreakpointsManager", "Nonsense", nullptr));
    // An unknown command gives a null result, while one that succeeds with nothing to report gives
    // g_nothing. The lower-case name below shows that case is ignored.
    EXPECT_EQ(unknown, nullptr);
    OwnedCommandResult toggled(
        SendCommand("test", "BreakpointsManager", "togglebreakpoint", nullptr));
    EXPECT_EQ(toggled.get(), g_nothing);
    EXPECT_EQ(breakpoints.FindNext(m_doc->GetFilename(), 0, 9), 1);

    m_doc = std::make_unique<Document>();
    m_doc->m_path.SetRaw("*** Untitled ***/001");
    SendCommandAndDiscard("test", "BreakpointsManager", "ToggleBreakpoint", nullptr);
    EXPECT_EQ(Status(), "error: Can't set breakpoints in untitled documents");
    // The refused toggle must not leave an entry for the untitled path, so the first document's is
    // still the only one.
    EXPECT_EQ(breakpoints.Entries().size(), 1u);
    g_commandSender.SetWidgetDirectory(nullptr);
}
