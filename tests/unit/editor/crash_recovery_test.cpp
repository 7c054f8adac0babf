// The recovery files of the open documents over an editor's life: removed when nothing is left
// to recover, offered back by the next editor when one was left behind.

#include "editor/crash_recovery.h"
#include "support/document_fixture.h"
#include "system/folder_lock.h"
#include "system/private_files.h"
#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Runs a CrashRecovery beside the document manager of the base class, on a clock the test moves by
// hand, so that journals are written at known points and not by real time.
class CrashRecoveryTest : public DocViewManagerTest
{
protected:
    CrashRecoveryTest() { m_recovery = std::make_unique<CrashRecovery>(m_folder.Path()); }

    ~CrashRecoveryTest() override { m_recovery.reset(); }

    // A frame that sees the changes, one long enough after them for every journal to write;
    // then the store finishes.
    void WriteDue()
    {
        for (int frame = 0; frame < 2; ++frame) {
            m_now += 10.0;
            m_recovery->Advance(m_now);
        }
        // The folder may be listed or copied only after this wait; before it, a journal could
        // still be on its way to disk.
        m_recovery->Store().WaitUntilIdle();
    }

    // As a user does it: the document is open for a frame before the typing starts.
    void OpenAndType(const std::string& path, const char* text)
    {
        if (path.empty()) {
            m_dvm->NewUntitled();
        } else {
            m_dvm->Open(path.c_str());
        }
        m_recovery->Advance(m_now);
        Type(text);
    }

    // Takes the folder as an argument so that a test can also count the journals of a folder left
    // behind or held by another editor. The lock file lies among the journals and is not one of
    // them.
    static std::vector<std::string> JournalsIn(const std::string& folder)
    {
        std::vector<std::string> names = ListPrivateEntries(folder, PrivateEntryKind::File);
        std::erase(names, "lock");
        return names;
    }

    std::vector<std::string> Journals() { return JournalsIn(m_recovery->Store().Folder()); }

    // What this editor kept, as a folder an editor that was killed would have left: its
    // journals beside a lock file nobody holds.
    std::string LeaveFolderBehind(const std::string& name)
    {
        // The name must be new within the test, because copy_file fails on a file that already
        // exists. The parent folder is there already, since this editor's own folder lies in it.
        const std::string left = m_folder.Path() + "/recovery/" + name;
        std::filesystem::create_directory(left);
        for (const auto& entry : std::filesystem::directory_iterator(m_recovery->Store().Folder())) {
            std::filesystem::copy_file(entry.path(), left + "/" + entry.path().filename().string());
        }
        return left;
    }

    // Ends this editor cleanly without a question, and starts the next one.
    void StartAgain()
    {
        // Closing index 0 moves the remaining documents down, so the same index serves until none
        // is left.
        while (m_dvm->NumDocs() > 0) {
            m_dvm->CloseDoc(0, false);
        }
        // The path is copied first because the store that knows it is destroyed with the recovery.
        const std::string own = m_recovery->Store().Folder();
        // The old recovery has to be gone before the next one is built. A plain assignment would
        // construct the new one first, while the old one still had its folder.
        m_recovery.reset();
        EXPECT_FALSE(std::filesystem::exists(own));
        m_recovery = std::make_unique<CrashRecovery>(m_folder.Path());
    }

    // The path must belong to an open document, and the reference is good only until that document
    // is closed.
    Document& Doc(const std::string& path) { return m_dvm->GetDocument(m_dvm->FindByPath(path)); }

    std::unique_ptr<CrashRecovery> m_recovery;
    // Only WriteDue moves this clock, and StartAgain leaves it as it is, so time does not run
    // backwards for the next recovery.
    double m_now = 0.0;
};

}  // namespace

TEST_F(CrashRecoveryTest, TheFileGoesOnceNothingIsLeftToRecover)
{
    const struct {
        const char* name;
        std::function<void(int index)> action;
    } cases[] = {
        {"saved", [this](int index) { EXPECT_TRUE(m_dvm->Save(index)); }},
        {"closed without saving", [this](int index) { EXPECT_TRUE(m_dvm->CloseDoc(index, false)); }},
        {"reloaded, its changes given up",
         [this](int index) {
             // The answer is queued beforehand because the question comes up inside the reload
             // call.
             QueueMessageDialogAnswer(ResultOk);
             EXPECT_TRUE(m_dvm->ReloadDoc(index, true));
         }},
        {"undone back to its saved text",
         [this](int index) {
             Document& doc = m_dvm->GetDocument(index);
             // IsModified is asked before each step, so the undoing stops at the saved text and
             // does not run on into older changes.
             for (int x = 0, y = 0; doc.IsModified() && doc.Undo(&x, &y);) {
             }
         }},
    };
    const std::string path = File("a.txt", "alpha\n");
    // The cases share one file and build on each other. After "saved" the file holds "typed alpha"
    // and the document is still open, so the second case types into it again, and the third opens
    // it anew.
    for (const auto& c : cases) {
        OpenAndType(path, "typed ");
        WriteDue();
        EXPECT_EQ(Journals().size(), 1u) << c.name;
        c.action(m_dvm->FindByPath(path));
        WriteDue();
        EXPECT_TRUE(Journals().empty()) << c.name;
    }
    const std::string own = m_recovery->Store().Folder();
    m_recovery.reset();
    EXPECT_FALSE(std::filesystem::exists(own)) << "a clean end leaves no folder";
}

TEST_F(CrashRecoveryTest, ALeftFolderIsOfferedOnceAndRestoredAndAHeldOneIsLeftAlone)
{
    const std::string a = File("a.txt", "alpha\nbeta\n");
    OpenAndType(a, "first ");
    OpenAndType("", "draft\nline two");
    WriteDue();
    ASSERT_EQ(Journals().size(), 2u);
    const std::string left = LeaveFolderBehind("100-left");
    const std::string held = LeaveFolderBehind("200-running");
    // Held to the end of the test, across both offers, so this folder looks like that of an editor
    // still running.
    const FolderLock running(held + "/lock", false);
    ASSERT_TRUE(running.IsHeld());
    StartAgain();

    QueueMessageDialogAnswer(ResultYes);
    m_recovery->OfferRestore(*m_dvm);
    const std::vector<AnsweredMessageDialog> asked = TakeAnsweredMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    // The two copied folders hold four journals together, but the question counts 2: the locked
    // folder is left out.
    EXPECT_EQ(asked[0].text,
              "Scrivlet ended last time without saving changes to 2 documents. Restore them?");
    ASSERT_EQ(m_dvm->NumDocs(), 2);
    EXPECT_EQ(DocumentFixture::AllText(Doc(a)), "first alpha\nbeta\n");
    EXPECT_TRUE(Doc(a).IsModified());
    Document& untitled = Doc("*** Untitled ***/001");
    EXPECT_EQ(DocumentFixture::AllText(untitled), "draft\nline two");
    EXPECT_TRUE(untitled.IsModified());

    // This editor keeps them at once, before the old folder goes: a second crash loses nothing.
    m_recovery->Store().WaitUntilIdle();
    // The clock has not been advanced since the restore, so these two journals do not depend on a
    // later frame falling due.
    EXPECT_EQ(Journals().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(JournalsIn(held).size(), 2u);

    // The clean end removes this editor's own journals and the left folder is already gone, so
    // only the locked one remains, and it must not bring up a question.
    StartAgain();
    m_recovery->OfferRestore(*m_dvm);
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty()) << "the running editor's files are its own";
}

TEST_F(CrashRecoveryTest, NoRemovesTheFilesAndAChangedBaseIsNamedNotReplayed)
{
    const std::string a = File("a.txt", "alpha\n");
    const std::string b = File("b.txt", "beta\n");
    for (const std::string& path : {a, b}) {
        OpenAndType(path, "mine ");
    }
    WriteDue();
    LeaveFolderBehind("100-left");
    StartAgain();

    // Another program writes a.txt before the next start.
    std::filesystem::resize_file(a, 2);
    // The answers are used in order: Yes to the offer, then Ok to the notice that a.txt was not
    // restored.
    QueueMessageDialogAnswer(ResultYes);
    QueueMessageDialogAnswer(ResultOk);
    m_recovery->OfferRestore(*m_dvm);
    std::vector<AnsweredMessageDialog> asked = TakeAnsweredMessageDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].text.find(a + " was not restored: it changed on disk since"),
              std::string::npos)
        << asked[1].text;
    // The file was cut from six bytes to two. "al" shows that it was opened as it now stands, with
    // nothing of "mine " replayed into it; b.txt is restored all the same.
    EXPECT_EQ(DocumentFixture::AllText(Doc(a)), "al");
    EXPECT_FALSE(Doc(a).IsModified());
    EXPECT_EQ(DocumentFixture::AllText(Doc(b)), "mine beta\n");

    m_recovery->Store().WaitUntilIdle();
    // Only b.txt still has unsaved changes at this point, so the second left folder is about that
    // document.
    LeaveFolderBehind("101-left");
    StartAgain();
    QueueMessageDialogAnswer(ResultNo);
    m_recovery->OfferRestore(*m_dvm);
    EXPECT_EQ(TakeAnsweredMessageDialogs().size(), 1u);
    EXPECT_EQ(m_dvm->NumDocs(), 0);
    m_recovery->Store().WaitUntilIdle();
    // Just the running editor's own folder may remain: 100-left went although one of its documents
    // was refused, and 101-left went on the answer No.
    EXPECT_EQ(ListPrivateEntries(m_folder.Path() + "/recovery", PrivateEntryKind::Folder),
              std::vector<std::string>{std::filesystem::path(m_recovery->Store().Folder())
                                           .filename()
                                           .string()});
}
