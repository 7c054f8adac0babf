/*
 * Checks that the recent and opened file lists survive a trip to disk: the tests save a list,
 * compare the file's exact text and load it again. Other input is written by hand, to pin down how
 * the readers take blank lines, bare paths and numbers out of range. Each test has its own
 * temporary folder, so none depends on files left by another.
 */
#include "editor/opened_files.h"
#include "editor/recent_files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk, so the comparisons see the exact bytes.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST(RecentFiles, KeepsFiveMostRecentFirstAndWritesOldestFirst)
{
    TemporaryFolder folder;
    RecentFiles recent;
    // The second "/b" moves to the front instead of being listed twice, giving b, e, d, c, a; "/f"
    // then pushes out "/a".
    for (const char* path : {"/a", "/b", "/c", "/d", "/e", "/b", "/f"}) {
        recent.Add(path);
    }
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/f", "/b", "/e", "/d", "/c"}));

    const std::string file = folder.Path() + "/recent_files.txt";
    ASSERT_TRUE(recent.Save(file.c_str()));
    EXPECT_EQ(ReadAll(file), "/c\n/d\n/e\n/b\n/f\n");

    // The list is already full, so a blank line or a lone "\r" taken as a path would push out
    // "/c".
    std::ofstream(file, std::ios::app) << "\n\r\n";
    RecentFiles restored;
    restored.Load(file.c_str());
    EXPECT_EQ(restored.Paths(), recent.Paths());
    // A missing file leaves the loaded list as it was.
    restored.Load((folder.Path() + "/missing.txt").c_str());
    EXPECT_EQ(restored.Paths(), recent.Paths());
}

TEST(OpenedFiles, RoundTripKeepsPathsWithCommasAndHashes)
{
    TemporaryFolder folder;
    const std::string file = folder.Path() + "/opened_files.prj";
    const std::vector<OpenedFile> files = {
        {"/src/C#/main.cs", 12}, {"/notes/a, b.txt", 0}, {"/plain.txt", 7}};
    ASSERT_TRUE(WriteOpenedFiles(file.c_str(), files));
    EXPECT_EQ(ReadAll(file), "/src/C#/main.cs, 12\n/notes/a, b.txt, 0\n/plain.txt, 7\n");

    const std::vector<OpenedFile> read = ReadOpenedFiles(file.c_str());
    ASSERT_EQ(read.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read[i].m_path, files[i].m_path);
        EXPECT_EQ(read[i].m_line, files[i].m_line);
    }
}

TEST(OpenedFiles, ALineWithOnlyAPathOpensOnLineZeroAndCommentsAreSkipped)
{
    TemporaryFolder folder;
    const std::string file = folder.Path() + "/opened_files.prj";
    // In "/y, z.txt" no number follows the comma, so the whole line is the path.
    std::ofstream(file) << "# written by hand\n/only/path.txt\n\n/x.txt, 3\r\n/y, z.txt\n";
    const std::vector<OpenedFile> read = ReadOpenedFiles(file.c_str());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].m_path, "/only/path.txt");
    EXPECT_EQ(read[0].m_line, 0);
    EXPECT_EQ(read[1].m_path, "/x.txt");
    EXPECT_EQ(read[1].m_line, 3);
    EXPECT_EQ(read[2].m_path, "/y, z.txt");
    EXPECT_TRUE(ReadOpenedFiles((folder.Path() + "/none.prj").c_str()).empty());
}

// A line number from a hand-edited list that no file has opens at the nearest line there is
// (found by the list's fuzz target: a number past int was read with atoi).
TEST(OpenedFiles, ALineNumberOutsideAnyFileIsHeldToTheNearest)
{
    TemporaryFolder folder;
    const std::string file = folder.Path() + "/opened_files.prj";
    std::ofstream(file) << "/a.txt, -4\n/b.txt, 99999999999\n/c.txt, -99999999999\n";
    const std::vector<OpenedFile> read = ReadOpenedFiles(file.c_str());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].m_line, 0);
    EXPECT_EQ(read[1].m_line, INT_MAX);
    EXPECT_EQ(read[2].m_line, 0);
}
