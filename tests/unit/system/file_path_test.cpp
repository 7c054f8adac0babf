/*
 * Checks how FilePath splits a path into its parts and answers questions about the file behind it.
 * Set and the constructor normalise the text and make it absolute before splitting, whereas SetRaw
 * only stores it, after which the file queries no longer look at the disk.
 */
#include "support/temporary_folder.h"
#include "system/file_path.h"
#include "system/process_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(FilePath, SplitsIntoFolderNameAndExtension)
{
    struct Row {
        const char* input;
        const char* fullPath;
        const char* directory;
        const char* filename;
        const char* extension;
    };
    // Only a dot in the last component counts, and there only the last one: "c.tar.gz" gives "gz",
    // while the dot in "/dir.x/" is ignored. A leading dot counts as well, so ".profile" has the
    // extension "profile".
    const Row rows[] = {
        {"/dir.x/Makefile", "/dir.x/Makefile", "/dir.x/", "Makefile", ""},
        {"/a//b/../c.tar.gz", "/a/c.tar.gz", "/a/", "c.tar.gz", "gz"},
        {"/src\\main.cpp", "/src/main.cpp", "/src/", "main.cpp", "cpp"},
        {"/home/.profile", "/home/.profile", "/home/", ".profile", "profile"},
        {"/notes.", "/notes.", "/", "notes.", ""},
        {"/", "/", "/", "", ""},
    };
    // One object for every row: each Set must replace all four parts.
    FilePath path;
    for (const Row& row : rows) {
        path.Set(row.input);
        EXPECT_EQ(path.m_fullPath, row.fullPath) << row.input;
        EXPECT_EQ(path.m_directory, row.directory) << row.input;
        EXPECT_EQ(path.m_filename, row.filename) << row.input;
        EXPECT_EQ(path.m_extension, row.extension) << row.input;
    }
}

TEST(FilePath, RelativePathIsTakenFromTheCurrentFolder)
{
    TemporaryFolder temporary;
    // Symbolic links are resolved first, because the system reports the current folder by its real
    // path and the comparison below is textual.
    const std::string folder = std::filesystem::canonical(temporary.Path()).string();
    const std::string previous = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(folder.c_str()));

    const FilePath path("sub/../notes.txt");
    // The current folder belongs to the whole process, so it is put back before any check. The
    // path was made absolute on construction and is not affected.
    ASSERT_TRUE(SetCurrentFolder(previous.c_str()));
    EXPECT_EQ(path.m_fullPath, folder + "/notes.txt");
    EXPECT_EQ(path.m_directory, folder + "/");
}

TEST(FilePath, FileQueriesAnswerOnlyForRealPaths)
{
    TemporaryFolder temporary;
    const std::string file = temporary.Path() + "/a.txt";
    std::ofstream(file) << "x";
    const timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    FilePath path(file.c_str());
    EXPECT_TRUE(path.Exists());
    EXPECT_FALSE(path.IsReadOnly());
    EXPECT_EQ(path.GetModTime(), 1234567890u);
    // Both sides were normalised when built, so the doubled slash makes no difference.
    EXPECT_TRUE(path == FilePath((temporary.Path() + "//a.txt").c_str()));

    // An unsaved document's title names no file, even where one of that name exists.
    path.SetRaw(file.c_str());
    EXPECT_EQ(path.m_fullPath, file);
    EXPECT_EQ(path.m_directory, "");
    EXPECT_EQ(path.m_filename, "");
    EXPECT_EQ(path.m_extension, "");
    EXPECT_FALSE(path.Exists());
    EXPECT_EQ(path.GetModTime(), 0u);
}
