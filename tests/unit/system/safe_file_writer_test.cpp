/*
 * Checks that a save puts the new text in place whole or leaves the old text as it was, with no
 * extra file beside it. The tests save in a temporary folder, then compare text, mode bits and
 * folder listing on the disk, and the writer's error text with the system's wording. Conditions
 * that would disturb the test process are kept apart: the file size limit is set in the child of a
 * death test, and work without root's rights goes through RunAsOrdinaryUser.
 */
#include "support/ordinary_user.h"
#include "unit/system/safe_file_writer_fixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

mode_t CurrentUmask()
{
    // The umask can be read only by setting it, so a passing value goes in and the old one is put
    // back at once. A file created by another thread in between would get the wrong mode.
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

}  // namespace

TEST_F(SafeFileWriterTest, EveryByteArrivesWhateverTheSizesOfTheWrites)
{
    std::string text;
    // Since 7 is odd, index * 7 runs through all 256 byte values before it repeats: 0, 7, 14 and
    // so on.
    for (int index = 0; index < 200000; ++index) {
        text += static_cast<char>(index * 7);  // every byte value, NUL included
    }
    const std::string path = PathOf("data.bin");
    SafeFileWriter writer(path.c_str());
    ASSERT_TRUE(writer.IsOpen());
    // One round of these sizes makes 140540 bytes. The second round ends at its fourth write,
    // where 70000 is cut to the 54459 bytes that remain. The write of zero bytes must succeed as
    // well.
    const size_t sizes[] = {1, 0, 5000, 70000, 3, 65536};
    size_t offset = 0;
    for (int index = 0; offset < text.size(); ++index) {
        const size_t size = std::min(sizes[index % 6], text.size() - offset);
        ASSERT_TRUE(writer.Write(text.data() + offset, size));
        offset += size;
    }
    ASSERT_TRUE(writer.Commit()) << writer.ErrorText();

    EXPECT_EQ(ReadText(path), text);
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"data.bin"});
    // A new file has no earlier mode to keep, so it gets what a plain creation would give: 0644
    // under a umask of 022.
    EXPECT_EQ(ModeOf(path), 0666 & ~CurrentUmask());
    EXPECT_EQ(writer.ErrorText(), "");
}

TEST_F(SafeFileWriterTest, PermissionsOfTheOriginalAreKept)
{
    for (const mode_t mode : {0600, 0640, 0755}) {
        const std::string path = PathOf("kept.txt");
        WriteText(path, "old", mode);
        ASSERT_EQ(Save(path, "new").reason, "");
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(ModeOf(path), mode);
    }
}

TEST_F(SafeFileWriterTest, SymbolicLinkIsWrittenThroughAndStaysALink)
{
    const std::string target = PathOf("real.txt");
    const std::string link = PathOf("link.txt");
    WriteText(target, "old", 0640);
    // The link text is relative and must be resolved from the link's folder, not from the working
    // directory.
    std::filesystem::create_symlink("real.txt", link);

    ASSERT_EQ(Save(link, "new").reason, "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
}

// The writer resolves links itself, step by step, and must land where the system would.
TEST_F(SafeFileWriterTest, LinksLeadWhereTheSystemWouldLeadThem)
{
    std::filesystem::create_directory(PathOf("sub"));
    std::filesystem::create_symlink("../real.txt", PathOf("sub/up.txt"));
    std::filesystem::create_symlink(PathOf("sub/up.txt"), PathOf("absolute.txt"));
    std::filesystem::create_symlink("sub", PathOf("folder"));
    // These two name each other, so following them never reaches a file and the save has to give
    // up.
    std::filesystem::create_symlink("loop2", PathOf("loop1"));
    std::filesystem::create_symlink("loop1", PathOf("loop2"));
    std::filesystem::create_symlink("made.txt", PathOf("dangling.txt"));

    // The row missing/../real.txt must fail although striking out "missing/.." as text would leave
    // the name of an existing file: the system wants the folders on the way to exist.
    const struct {
        const char* saved;
        const char* written;  // null when the save must fail
        const char* reason;
    } rows[] = {
        {"sub/up.txt", "real.txt", ""},
        {"absolute.txt", "real.txt", ""},
        {"folder/../real.txt", "real.txt", ""},
        {"folder/./up.txt", "real.txt", ""},
        {"dangling.txt", "made.txt", ""},
        {"loop1", nullptr, "Too many levels of symbolic links"},
        {"missing/../real.txt", nullptr, "No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saved);
        WriteText(PathOf("real.txt"), "old", 0644);
        // The text saved is the row's own path, so text left by an earlier row cannot pass for
        // this one's.
        EXPECT_EQ(Save(PathOf(row.saved), row.saved).reason, row.reason);
        if (row.written != nullptr) {
            EXPECT_EQ(ReadText(PathOf(row.written)), row.saved);
        } else {
            EXPECT_EQ(ReadText(PathOf("real.txt")), "old");
        }
    }
    // A rename onto the link's own name, instead of its target's, would have turned the link into
    // a regular file.
    for (const char* link : {"sub/up.txt", "absolute.txt", "folder", "loop1", "dangling.txt"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(PathOf(link))) << link;
    }
}

TEST_F(SafeFileWriterTest, AbandonedSaveLeavesNothingBehind)
{
    const std::string path = PathOf("notes.txt");
    WriteText(path, "original", 0644);
    {
        // The writer goes out of scope without a commit, so its destructor has to discard the
        // half-written text.
        SafeFileWriter writer(path.c_str());
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("half", 4));
    }
    EXPECT_EQ(ReadText(path), "original");
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"notes.txt"});
}

TEST_F(SafeFileWriterTest, SaveOntoAFullDiskKeepsTheOriginal)
{
    const std::string path = PathOf("notes.txt");
    WriteText(path, "original text\n", 0640);

    // A limit on file size makes writes fail part way through, as a full disk would.
    const auto saveOntoFullDisk = [&path] {
        // Passing the limit raises SIGXFSZ, which would end the process. With the signal ignored,
        // the write fails with EFBIG, whose text is expected below.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        SafeFileWriter writer(path.c_str());
        const std::string chunk(50000, 'z');
        bool written = true;
        // Two chunks fill the 100000 bytes exactly and a third cannot fit. Trying up to ten leaves
        // room for a writer that buffers and so reports the failure later.
        for (int index = 0; index < 10 && written; ++index) {
            written = writer.Write(chunk.data(), chunk.size());
        }
        // A commit after a failed write must fail too, or the cut text would replace the original.
        const bool committed = writer.Commit();
        fprintf(stderr, "%s\n", writer.ErrorText().c_str());
        exit(!written && !committed ? 0 : 1);
    };
    // The lambda runs in a child process, so the limit and the ignored signal do not reach the
    // other tests. The pattern is matched against what the child printed to stderr.
    EXPECT_EXIT(saveOntoFullDisk(), testing::ExitedWithCode(0), "File too large");

    EXPECT_EQ(ReadText(path), "original text\n");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"notes.txt"});
}

// Root may write any file, but one without a single write bit is protected on purpose: the
// writer leaves it alone, whoever runs it.
TEST_F(SafeFileWriterTest, FileWithoutWriteBitsIsNotReplacedEvenByRoot)
{
    for (const mode_t mode : {0444, 0440, 0000}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        const std::string path = PathOf("protected.txt");
        WriteText(path, "keep", mode);
        {
            SafeFileWriter writer(path.c_str());
            EXPECT_FALSE(writer.IsOpen());
            EXPECT_EQ(writer.ErrorText(), "Permission denied");
            // A writer that did not open must refuse these calls as well, not just report the
            // error once.
            EXPECT_FALSE(writer.Write("new", 3));
            EXPECT_FALSE(writer.Commit());
        }
        // Without root's rights, modes such as 0000 would keep the test itself from reading the
        // text back.
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadText(path), "keep");
        EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"protected.txt"});
        std::filesystem::remove(path);
    }
}

TEST_F(SafeFileWriterTest, SaveIntoMissingPlaceOrOntoReadOnlyFileFailsCleanly)
{
    {
        SafeFileWriter writer(PathOf("missing/notes.txt").c_str());
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(writer.ErrorText(), "No such file or directory");
        EXPECT_FALSE(writer.Write("x", 1));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));

    chmod(m_temporary.Path().c_str(), 0755);
    const std::string readOnlyFile = PathOf("locked.txt");
    WriteText(readOnlyFile, "keep", 0444);
    // With the folder in that user's hands, a new file could be put in this one's place, so the
    // refusal has to come from the missing write bits of the file.
    GiveToOrdinaryUser(m_temporary.Path());

    // The lambda reports in words: an empty text means that things went as expected, and anything
    // else appears in the failure message.
    const std::string problems = RunAsOrdinaryUser([&] {
        SafeFileWriter writer(readOnlyFile.c_str());
        if (writer.IsOpen() || writer.Commit()) {
            return std::string("opened");
        }
        return writer.ErrorText() == "Permission denied" ? std::string() : writer.ErrorText();
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadText(readOnlyFile), "keep");
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"locked.txt"});
}

// The folder takes no new file, so the file is written in place; the copy of its old content
// goes to the home folder meanwhile, and without one the file is left alone.
TEST_F(SafeFileWriterTest, WritableFileInAFolderTheUserCannotWriteIsSavedInPlace)
{
    chmod(m_temporary.Path().c_str(), 0755);
    const std::string lockedFolder = PathOf("locked");
    const std::string path = lockedFolder + "/notes.txt";
    const std::string home = PathOf("home");
    std::filesystem::create_directory(lockedFolder);
    std::filesystem::create_directory(home);
    GiveToOrdinaryUser(home);

    // In the second row HOME is the locked folder itself, so the copy has nowhere to go and the
    // old text must stay.
    const struct {
        std::string home;
        std::string reason;
        std::string text;
    } rows[] = {
        {home, "", "new"},
        {lockedFolder, "Permission denied", "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.home);
        WriteText(path, "old", 0666);
        // Locked only once the file is written, and opened again at the end of the pass so that
        // the next row can prepare its file without root's rights.
        chmod(lockedFolder.c_str(), 0555);
        const std::string problems = RunAsOrdinaryUser([&] {
            setenv("HOME", row.home.c_str(), 1);
            const SaveFailure failure = Save(path, "new");
            return failure.reason == row.reason && failure.keptCopy.empty()
                       ? std::string()
                       : "failed with \"" + failure.reason + "\", copy " + failure.keptCopy;
        });
        EXPECT_EQ(problems, "");
        EXPECT_EQ(ReadText(path), row.text);
        EXPECT_EQ(ModeOf(path), 0666u);
        EXPECT_EQ(NamesIn(lockedFolder), std::set<std::string>{"notes.txt"});
        // The copy of the old content must be gone again after a save that succeeded.
        EXPECT_EQ(NamesIn(home), std::set<std::string>{});
        chmod(lockedFolder.c_str(), 0755);
    }
}
