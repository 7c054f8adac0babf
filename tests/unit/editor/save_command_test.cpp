/*
 * Saves documents to real files and checks three things together: the bytes on disk, what the user
 * is told, and whether the document still counts as modified. Where a message box is expected, its
 * answer is queued before the save and the shown boxes are taken afterwards. SaveAndTakeMessage
 * does this for a document of the test's own, while other tests send the Save command to the
 * fixture's document. Cases that depend on permissions or disk space set up their own user, folder
 * or small file system, and some skip when the machine cannot provide it.
 */
#include "editor/document_commands.h"
#include "platform/message_dialog.h"
#include "support/ordinary_user.h"
#include "support/small_file_system.h"
#include "unit/editor/document_commands_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SaveCommandTest : public DocumentCommandsFixture
{
protected:
    // The queue of answers is shared by the whole program, so it is emptied on both sides of a
    // test; a leftover answer or box would be counted in the next one.
    SaveCommandTest() { ClearMessageDialogAnswers(); }
    ~SaveCommandTest() override { ClearMessageDialogAnswers(); }

    // Saves the document, which must fail with one Ok box saying `text` (or, with `prefix`,
    // beginning with it) and leave the document modified. Empty when it did, else what happened.
    static std::string SaveAndTakeMessage(Document& doc, const std::string& text,
                                          bool prefix = false)
    {
        QueueMessageDialogAnswer(ResultOk);
        if (SaveDocument(doc)) {
            return "saved";
        }
        const std::vector<AnsweredMessageDialog> shown = TakeAnsweredMessageDialogs();
        // The size is tested first, so shown[0] is not read when no box came up.
        if (shown.size() != 1 || shown[0].caption != "Scrivlet" ||
            shown[0].kind != MessageDialogKind::Ok) {
            return "no single Ok box captioned Scrivlet";
        }
        // rfind with start 0 can match only at the beginning, which makes it a test for a prefix.
        const bool said = prefix ? shown[0].text.rfind(text, 0) == 0 : shown[0].text == text;
        // The right message is not enough: if the document no longer counts as modified, the text
        // is returned as a problem too.
        return said && doc.IsModified() ? std::string() : "said: " + shown[0].text;
    }
};

}  // namespace

TEST_F(SaveCommandTest, SavingAppliesTheLanguagesConversionsAndKeepsTheCursorInTheText)
{
    Open("\tkeep  \nsec^ond   |");
    SetSetting("RemoveTrailingSpaceOnSave", 1);
    SetSetting("ConvertTabsToSpacesOnSave", 1);
    EXPECT_EQ(Send("Save"), "nothing");
    EXPECT_EQ(ReadBytes(Folder() + "/text"), "    keep\nsecond");
    EXPECT_EQ(Status(), "File saved");
    EXPECT_FALSE(m_doc->IsModified());
    // The cursor stood at column 9, after three trailing spaces. Removing them leaves "second"
    // with six characters, so the cursor moves to column 6, while the selection's start at column
    // 3 stays.
    EXPECT_EQ(Show(), "    keep\nsec^ond|");
}

TEST_F(SaveCommandTest, AFailedSaveSaysWhyAndLeavesTheDocumentModified)
{
    chmod(Folder().c_str(), 0755);
    const std::string readOnly = WriteBytes("locked.txt", "locked");
    chmod(readOnly.c_str(), 0444);
    // The ordinary user owns both the folder and the file, so the saves can fail only for the
    // missing parent folder and the missing write bits. Root would not be stopped by the mode.
    GiveToOrdinaryUser(Folder());
    GiveToOrdinaryUser(readOnly);

    const struct {
        std::string path;
        std::string text;
    } rows[] = {
        {Folder() + "/missing/new.txt",
         "Couldn't save - does path exist? (No such file or directory)"},
        {readOnly, "Couldn't save file - it is read only (Permission denied)"},
    };
    for (const auto& row : rows) {
        const std::string problems = RunAsOrdinaryUser([&] {
            Document doc;
            doc.m_path.Set(row.path.c_str());
            // A new document is unmodified; this character gives the failed save a change to keep.
            doc.Insert(0, 0, 'x');
            return SaveAndTakeMessage(doc, row.text);
        });
        EXPECT_EQ(problems, "") << row.path;
    }
}

TEST_F(SaveCommandTest, SaveOntoAFullDiskSaysSoAndNamesTheCopyOfTheOldContent)
{
    const SmallFileSystem disk(8 * 4096);
    if (!disk.Unavailable().empty()) {
        GTEST_SKIP() << disk.Unavailable();
    }
    const std::string path = disk.Path() + "/notes.txt";
    const std::string full = "Couldn't save file - reason unknown. It is not read only "
                             "(No space left on device)";
    const struct {
        bool hardLinked;
        std::string text;
    } rows[] = {
        {false, full},
        {true, full + ". The file may be incomplete: its old content is kept in " +
                   disk.Path() + "/.notes.txt."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hardLinked);
        // Files left by the previous row would use up part of the small disk and change where the
        // next save fails.
        for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) {
            std::filesystem::remove(entry.path());
        }
        // The temporary stream closes at the end of this statement, so "old" is written before the
        // link is made and the save starts.
        std::ofstream(path) << "old";
        if (row.hardLinked) {
            std::filesystem::create_hard_link(path, disk.Path() + "/other.txt");
        }
        Document doc;
        doc.m_path.Set(path.c_str());
        // 12 * 4096 is 49152 bytes, more than the whole disk of 32768, so the save cannot fit
        // however little else is stored there.
        InsertText(doc, std::string(12 * 4096, 'n').c_str());
        EXPECT_EQ(SaveAndTakeMessage(doc, row.text, true), "");
    }
}

// Anyone may plant a link in a shared folder such as /tmp; saving through it would replace
// whichever of the user's files it names.
TEST_F(SaveCommandTest, SavingThroughAnotherUsersLinkInASharedFolderIsRefused)
{
    const std::string shared = Folder() + "/shared";
    std::filesystem::create_directory(shared);
    chmod(shared.c_str(), 01777);
    const std::string target = WriteBytes("own.txt", "own");
    const std::string link = shared + "/report.txt";
    std::filesystem::create_symlink(target, link);
    // lchown changes the link and not own.txt, which stays this user's file. When the test itself
    // runs under that user id the link would be its own, and there would be nothing to refuse.
    if (lchown(link.c_str(), 65534, 65534) != 0 || geteuid() == 65534) {
        GTEST_SKIP() << "the link must belong to another user, which needs root";
    }

    Document doc;
    doc.m_path.Set(link.c_str());
    doc.Insert(0, 0, 'x');
    EXPECT_EQ(SaveAndTakeMessage(doc,
                                 "Couldn't save file - it leads through another user's symbolic "
                                 "link in a shared folder, which is not followed (Permission "
                                 "denied)"),
              "");
    EXPECT_EQ(ReadBytes(target), "own");
}

// Root may write any file, so only the mode tells that a file is protected: one with no write
// bit stays unsaved, whoever runs the editor, until the user makes it writable.
TEST_F(SaveCommandTest, AFileWithoutWriteBitsIsReadOnlyEvenForRootUntilMadeWritable)
{
    const std::string path = WriteBytes("protected.txt", "kept");
    chmod(path.c_str(), 0444);
    ASSERT_TRUE(Load(*m_doc, path));
    EXPECT_TRUE(m_doc->IsReadOnly());  // what the title, the file list and the status bar show
    m_doc->Insert(0, 0, 'x');

    QueueMessageDialogAnswer(ResultOk);
    EXPECT_EQ(Send("Save"), "nothing");
    const std::vector<AnsweredMessageDialog> shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't save file - it is read only (Permission denied)");
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_TRUE(m_doc->IsModified());

    EXPECT_EQ(Send("MakeWritable"), "nothing");
    EXPECT_EQ(Status(), "File is now writable");
    EXPECT_FALSE(m_doc->IsReadOnly());
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits. From 0444 only the owner's write bit is added, which
    // gives 0644; group and others gain nothing.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(Send("Save"), "nothing");
    EXPECT_EQ(Status(), "File saved");
    // The edit that could not be saved earlier was still in the document and is written now,
    // without being typed again.
    EXPECT_EQ(ReadBytes(path), "xkept");
}
