/*
 * Checks path clean-up against a table of strings, and folder creation on the real file system
 * inside a temporary folder.
 */
#include "platform/file_helpers.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileHelpers, NormalisePath)
{
    // A ".." removes the part before it if there is one: a/b/../../c gives c. With nothing to
    // remove, a relative path keeps it and a path at the root drops it.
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
    const std::string deep = temporary.Path() + "/one/two/three";

    EXPECT_TRUE(CreateDirectoryRecursive(deep.c_str()));
    EXPECT_TRUE(IsDirectory(deep.c_str()));
    EXPECT_FALSE(CreateDirectoryRecursive(deep.c_str()));  // nothing new to make
    // FileExists is true of a folder as well.
    EXPECT_TRUE(FileExists(deep.c_str()));
    EXPECT_FALSE(FileExists((deep + "/missing").c_str()));
    EXPECT_TRUE(IsRelativePath("notes.txt"));
    EXPECT_FALSE(IsRelativePath("/etc"));
}
