/*
 * Checks on real files what a Document does to its file when it saves, and what it knows about
 * that file afterwards. Saves that have to fail meet a file size limit, a missing folder or
 * permission bits, and the bytes on disk are compared with what was there before. The later tests
 * change the file or the text and hold the document's answers about change, deletion and size
 * against the disk. The size limit stays in a child process, and the shared watcher is made to
 * look again after a file was altered behind the document's back.
 */
#include "support/document_fixture.h"
#include "support/ordinary_user.h"
#include "system/file_update_watcher.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class DocumentSaveTest : public testing::Test, protected DocumentFixture
{
};

// Runs in a child process: the disk "fills up" after 64 KiB, so every later write fails.
// Exits 0 when the save reported failure and the document still counts as modified.
[[noreturn]] void SaveWithFullDiskAndExit(const std::string& path)
{
    Document document;
    if (!DocumentFixture::Load(document, path)) {
        // The exit codes tell the failures apart: 2 the file did not load, 3 the save claimed
        // success, 4 the modified mark was lost.
        _exit(2);
    }
    document.Insert(0, 0, 'x');
    // By default SIGXFSZ kills the process at the limit; ignored, it lets the write fail with
    // EFBIG, an error the save can report.
    signal(SIGXFSZ, SIG_IGN);
    // The limit holds per file, not for a total. It is set in the child because a lowered hard
    // limit cannot be raised again without privilege.
    const rlimit limit{65536, 65536};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = document.Save();
    _exit(saved ? 3 : (document.IsModified() ? 0 : 4));
}

}  // namespace

TEST_F(DocumentSaveTest, SaveOntoAFullDiskKeepsTheOriginalAndReportsFailure)
{
    // With the inserted letter the save has 300001 bytes to write, well past the 65536 allowed, so
    // it breaks off partway.
    const std::string original(300000, 'o');
    const std::string path = WriteBytes("precious.txt", original);
    EXPECT_EXIT(SaveWithFullDiskAndExit(path), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(path), original);
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        EXPECT_EQ(entry.path().filename(), "precious.txt") << "a temporary file was left";
    }
}

TEST_F(DocumentSaveTest, SaveAsIntoAMissingFolderFailsAndKeepsThePath)
{
    Document document;
    ASSERT_TRUE(LoadText(document, "text", "a.txt"));
    EXPECT_FALSE(document.SaveAs((Folder() + "/no/such/folder/b.txt").c_str()));
    EXPECT_EQ(document.m_path.m_filename, "a.txt");

    ASSERT_TRUE(document.SaveAs((Folder() + "/b.txt").c_str()));
    EXPECT_EQ(document.m_path.m_filename, "b.txt");
    EXPECT_EQ(ReadBytes(Folder() + "/b.txt"), "text");
}

TEST_F(DocumentSaveTest, ReadOnlyFileAndFolderAreNotReplacedBehindTheUsersBack)
{
    chmod(Folder().c_str(), 0755);
    const std::string lockedFile = WriteBytes("locked.txt", "locked");
    chmod(lockedFile.c_str(), 0444);
    const std::string lockedFolder = Folder() + "/shut";
    std::filesystem::create_directory(lockedFolder);
    const std::string fileInLockedFolder = lockedFolder + "/inside.txt";
    std::ofstream(fileInLockedFolder) << "inside";
    // The file itself may be written by anyone; it is the folder's 0555 that forbids new or
    // renamed entries, and the save is expected to fail on that alone.
    chmod(fileInLockedFolder.c_str(), 0666);
    chmod(lockedFolder.c_str(), 0555);
    GiveToOrdinaryUser(Folder());
    // Only the owner or root may change a file's mode, and this file is to be made writable below.
    GiveToOrdinaryUser(lockedFile);

    // Root passes permission checks, so the saves run as an ordinary user; what goes wrong comes
    // back as text and is checked outside.
    const std::string problems = RunAsOrdinaryUser([&] {
        std::string found;
        Document document;
        if (!Load(document, lockedFile)) {
            return std::string("cannot load the read-only file");
        }
        document.Insert(0, 0, 'x');
        if (document.Save()) {
            found += "a read-only file was saved; ";
        }
        if (!document.IsReadOnly()) {
            found += "the document does not know it is read-only; ";
        }
        if (!document.MakeWritable() || !document.Save()) {
            found += "made writable, the file still did not save; ";
        }

        Document inFolder;
        if (!Load(inFolder, fileInLockedFolder)) {
            return found + "cannot load the file in the read-only folder";
        }
        inFolder.Insert(0, 0, 'x');
        if (inFolder.Save()) {
            found += "a file was replaced in a read-only folder; ";
        }
        return found;
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadBytes(lockedFile), "xlocked");
    EXPECT_EQ(ReadBytes(fileInLockedFolder), "inside");
    // An ordinary user could not unlink the file inside at cleanup while the folder lacks write
    // permission.
    chmod(lockedFolder.c_str(), 0755);
}

TEST_F(DocumentSaveTest, ChangedOnDiskTellsVersionsApartToTheNanosecondAndSeesADeletion)
{
    Document document;
    ASSERT_TRUE(LoadText(document, "watched"));
    const char* path = document.GetFilename();
    struct stat loaded;
    ASSERT_EQ(stat(path, &loaded), 0);
    const auto setTime = [&](long long seconds, long nanoseconds) {
        // UTIME_OMIT leaves the access time alone, so only the modification time is set.
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(seconds), nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, path, times, 0), 0);
    };
    const long long second = loaded.st_mtim.tv_sec;
    const long nanos = loaded.st_mtim.tv_nsec;
    // Each row is compared with the state at loading, not with the row before. The modulo keeps
    // the nanoseconds valid: 999999999 becomes 0 in the same second, which still differs.
    // "watched!" has 8 bytes against 7, so with the time put back only the size gives it away.
    const struct {
        const char* what;
        std::string text;
        long long seconds;
        long nanoseconds;
        bool changed;
    } rows[] = {
        {"as loaded", "watched", second, nanos, false},
        {"in the same second", "watched", second, (nanos + 1) % 1000000000, true},
        {"an hour older", "watched", second - 3600, nanos, true},
        {"another size, the time put back", "watched!", second, nanos, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The temporary stream closes at the end of this statement; a later flush would overwrite
        // the time set next.
        std::ofstream(path, std::ios::binary) << row.text;
        setTime(row.seconds, row.nanoseconds);
        g_fileUpdateWatcher.GetStampForce(path);
        EXPECT_EQ(document.IsChangedOnDisk(), row.changed);
        EXPECT_FALSE(document.IsDeletedOnDisk());
    }

    std::filesystem::remove(path);
    g_fileUpdateWatcher.GetStampForce(path);
    EXPECT_TRUE(document.IsChangedOnDisk());
    EXPECT_TRUE(document.IsDeletedOnDisk());
    // Saving writes the file again, and the document matches it once more.
    ASSERT_TRUE(document.Save());
    // No fresh stamp is forced here: the save itself has to bring the document and the watcher's
    // view together.
    EXPECT_FALSE(document.IsChangedOnDisk());
    EXPECT_FALSE(document.IsDeletedOnDisk());
    EXPECT_EQ(ReadBytes(path), "watched");
}

TEST_F(DocumentSaveTest, SizeOnDiskFollowsEveryEditUndoAndLineEnding)
{
    Document document;
    // This is 20 bytes on disk: 14 letters and three line breaks of two bytes each, one of them
    // ending an empty line.
    ASSERT_TRUE(LoadText(document, "alpha\r\nbeta\r\n\r\ngamma", "sized.txt"));
    const std::string copy = Folder() + "/copy.txt";
    const auto expectSizeOfASave = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(document.WriteFile(copy.c_str()));
        EXPECT_EQ(document.GetSizeOnDisk(), static_cast<long long>(ReadBytes(copy).size()));
    };
    expectSizeOfASave("loading");
    document.Insert(2, 0, 'x');
    document.Insert(3, 0, '\n');
    expectSizeOfASave("typing a letter and a line break");
    document.Delete(5, 1);
    document.Delete(0, 2);
    expectSizeOfASave("deleting a letter and joining lines");
    document.ReplaceInLine(0, 0, 2, "replaced");
    expectSizeOfASave("replacing within a line");
    int x = 0;
    int y = 0;
    while (document.Undo(&x, &y)) {
    }
    expectSizeOfASave("undoing everything");
    while (document.Redo(&x, &y)) {
    }
    expectSizeOfASave("redoing everything");
    // The text stays the same, but each line break shrinks from two bytes to one, so the size must
    // follow without an edit.
    document.SetLineEnding(Document::Unix);
    expectSizeOfASave("a change of line ending");
}
