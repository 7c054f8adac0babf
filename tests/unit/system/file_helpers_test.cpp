/*
 * Checks the path and file functions of file_helpers.h, partly as plain text rewriting and partly
 * against real files. The path cases only compare strings; the others build what they need inside
 * a TemporaryFolder of their own, so no test depends on what another left on disk. WriteText and
 * ReadText use binary streams, which keeps sizes and contents exact to the byte. Failures are
 * judged by the return value and, for a rename, also by what is still in the target.
 */
#include "support/temporary_folder.h"
#include "system/file_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

TEST(FileHelpers, NormalisePath)
{
    // The path is rewritten in place. In "a/b/../../c" the two parent steps take away b and then
    // a, leaving "c". "../x" keeps its step because nothing stands before it, while "/../x" loses
    // it because the root has no parent. The dots in "b..c" belong to a name and are no step at
    // all.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"/dir//sub/../file.txt", "/dir/file.txt"},
        {"\\dir\\\\sub\\..\\file.txt", "/dir/file.txt"},
        {"dir/", "dir"},
        {"a/b..c/d", "a/b..c/d"},
        {"a/b/../../c", "c"},
        {"../x", "../x"},
        {"/../x", "/x"},
        {"/", "/"},
        {"/a/..", "/"},
    };
    for (const auto& [input, expected] : rows) {
        std::string path = input;
        NormalisePath(path);
        EXPECT_EQ(path, expected) << "from " << input;
    }
}

TEST(FileHelpers, CreateDirectoryRecursiveMakesMissingParentsOnly)
{
    TemporaryFolder temporary;
    // Only the temporary folder exists yet, so one call has to make three levels.
    const std::string deep = temporary.Path() + "/one/two/three";

    EXPECT_TRUE(CreateDirectoryRecursive(deep.c_str()));
    EXPECT_TRUE(IsDirectory(deep.c_str()));
    EXPECT_FALSE(CreateDirectoryRecursive(deep.c_str()));  // nothing new to make
    // FileExists answers true for a folder too, not just for a regular file.
    EXPECT_TRUE(FileExists(deep.c_str()));
    EXPECT_FALSE(FileExists((deep + "/missing").c_str()));
    EXPECT_TRUE(IsRelativePath("notes.txt"));
    EXPECT_FALSE(IsRelativePath("/etc"));
}

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// A file with no write bit at all is protected on purpose, so it counts as read-only for every
// user, root included, whom the permission check never refuses.
TEST(FileHelpers, FileWithoutWriteBitsIsReadOnlyForEveryoneUntilMadeWritable)
{
    TemporaryFolder temporary;
    const std::string missing = temporary.Path() + "/missing.txt";
    EXPECT_FALSE(IsReadOnly(missing.c_str()));
    EXPECT_FALSE(MakeWritable(missing.c_str()));

    const struct {
        mode_t mode;
        bool readOnly;
        // The exact mode expected after MakeWritable, which adds the owner's write bit and nothing
        // else: 0440 becomes 0640, and 0000 becomes 0200, still unreadable. Modes that already
        // have that bit stay as they are.
        mode_t madeWritable;
    } rows[] = {
        {0444, true, 0644},
        {0440, true, 0640},
        {0400, true, 0600},
        {0000, true, 0200},
        {0644, false, 0644},
        {0200, false, 0200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << row.mode);
        const std::string path = temporary.Path() + "/file.txt";
        WriteText(path, "x");
        // The umask filters the mode of a newly created file, so the bits are set explicitly here.
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);

        EXPECT_EQ(IsReadOnly(path.c_str()), row.readOnly);
        EXPECT_TRUE(MakeWritable(path.c_str()));
        EXPECT_FALSE(IsReadOnly(path.c_str()));
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        // The mask drops the file type, which st_mode holds together with the permission bits.
        EXPECT_EQ(status.st_mode & 07777, row.madeWritable);
        RemoveFile(path.c_str());
    }
}

TEST(FileHelpers, SizeAndModificationTime)
{
    TemporaryFolder temporary;
    const std::string path = temporary.Path() + "/data.bin";
    const std::string missing = temporary.Path() + "/missing.bin";
    // The explicit length keeps the NUL and what follows it; built from the bare literal, the
    // string would end after "ab" and the size would be 2.
    WriteText(path, std::string("ab\0cd", 5));
    // The first entry leaves the access time alone, the second sets the modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    EXPECT_EQ(GetFileSize(path.c_str()), 5);
    EXPECT_EQ(GetFileModTime(path.c_str()), 1700000000u);
    // A missing file reads as zero, not as a negative error value.
    EXPECT_EQ(GetFileSize(missing.c_str()), 0);
    EXPECT_EQ(GetFileModTime(missing.c_str()), 0u);
}

TEST(FileHelpers, RenameReplacesTheTargetAndRemoveDeletes)
{
    TemporaryFolder temporary;
    const std::string from = temporary.Path() + "/from.txt";
    const std::string to = temporary.Path() + "/to.txt";
    WriteText(from, "new");
    WriteText(to, "old");

    EXPECT_TRUE(RenameFile(from.c_str(), to.c_str()));
    EXPECT_FALSE(FileExists(from.c_str()));
    EXPECT_EQ(ReadText(to), "new");

    EXPECT_TRUE(RemoveFile(to.c_str()));
    EXPECT_FALSE(FileExists(to.c_str()));
    EXPECT_FALSE(RemoveFile(to.c_str()));
}

TEST(FileHelpers, FailedRenameKeepsTheExistingTarget)
{
    TemporaryFolder temporary;
    const std::string to = temporary.Path() + "/to.txt";
    WriteText(to, "keep me");

    // The source does not exist, so a rename that cleared the target first would lose its text
    // here.
    EXPECT_FALSE(RenameFile((temporary.Path() + "/missing.txt").c_str(), to.c_str()));
    EXPECT_EQ(ReadText(to), "keep me");
}

TEST(FileHelpers, SlashConversionAndCaseLeftAlone)
{
    std::string text = "/dir//Sub/File.TXT";
    // Each slash is turned by itself: the doubled one stays doubled, so this is no normalisation.
    ToBackslashes(text);
    EXPECT_EQ(text, "\\dir\\\\Sub\\File.TXT");

    std::string path = "/TMP/Does/Not/Matter";
    FixPathCase(path);
    EXPECT_EQ(path, "/TMP/Does/Not/Matter");
}
