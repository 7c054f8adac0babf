/*
 * Checks the order, grouping, numbering and shortened labels of a list of open files. Paths go in
 * one at a time at the position the list code returns, and the row test then takes paths already
 * in order. Everything works on plain strings and rows, with text measuring passed in as a
 * function, so no window is needed.
 */
#include "editor/file_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The paths in the order repeated insertion puts them.
std::vector<std::string> Sorted(const std::vector<std::string>& openingOrder)
{
    std::vector<std::string> paths;
    for (const std::string& path : openingOrder) {
        paths.insert(paths.begin() + FileListInsertPosition(paths, path), path);
    }
    return paths;
}

// Writes one line per row: y, then D for a folder or F with the document index, "*" when selected,
// and the text, as in "40 F2* Beta.txt". A negative m_docIndex marks a folder row.
std::string Describe(const std::vector<FileListRow>& rows)
{
    std::string text;
    for (const FileListRow& row : rows) {
        text += std::to_string(row.m_y) + (row.m_docIndex < 0 ? " D" : " F") +
                (row.m_docIndex < 0 ? "" : std::to_string(row.m_docIndex)) +
                (row.m_selected ? "* " : " ") + row.m_text + "\n";
    }
    return text;
}

}  // namespace

TEST(FileListOrder, SortsByFolderThenNameIgnoringCaseWithUntitledUnderTheirPrefix)
{
    struct Case {
        std::vector<std::string> opened;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{"/w/gamma.txt", "/w/alpha.txt", "/w/Beta.txt"},
         {"/w/alpha.txt", "/w/Beta.txt", "/w/gamma.txt"}},
        {{"/z/a.txt", "/A/b.txt", "/a/c.txt"}, {"/A/b.txt", "/a/c.txt", "/z/a.txt"}},
        {{"/w/b.txt", "*** Untitled ***/002", "*** Untitled ***/001"},
         {"*** Untitled ***/001", "*** Untitled ***/002", "/w/b.txt"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(c.opened), c.listed);
    }
}

// "/w/" and "/W/" are one folder, shown in the spelling met first. The path without a slash gets
// no row, and rows step down by the height of 10.
TEST(FileListRows, OneFolderRowPerFolderAndTheCurrentFileSelected)
{
    const std::vector<std::string> paths = {"*** Untitled ***/001", "/w/alpha.txt", "/W/Beta.txt",
                                            "/x/gamma.txt", "no folder"};
    EXPECT_EQ(Describe(BuildFileListRows(paths, 2, 10)),
              "0 D *** Untitled ***/\n"
              "10 F0 001\n"
              "20 D /w/\n"
              "30 F1 alpha.txt\n"
              "40 F2* Beta.txt\n"
              "50 D /x/\n"
              "60 F3 gamma.txt\n");
    EXPECT_TRUE(BuildFileListRows({}, -1, 10).empty());
}

// The prefix is compared ignoring case, and a number counts only under it, so "/w/001" leaves 1
// free.
TEST(FileListRows, UntitledDocumentsTakeTheLowestFreeNumber)
{
    struct Case {
        std::vector<std::string> paths;
        int next;
    };
    const Case cases[] = {
        {{}, 1},
        {{"*** Untitled ***/001"}, 2},
        {{"*** Untitled ***/001", "*** untitled ***/002"}, 3},
        {{"*** Untitled ***/002"}, 1},  // the first was closed
        {{"/w/001"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextUntitledNumber(c.paths), c.next) << ::testing::PrintToString(c.paths);
    }
}

// "/home/user/projects/editor/" measures 27. For 24, cutting user to u is enough; for 20, projects
// is cut too, giving 17. For 5 the last folder goes as well, but the first stays and the result is
// still too wide. The last row cannot get any shorter, yet it is reported as shortened.
TEST(FileListRows, LongFolderLabelsLoseTheirMiddleFoldersFirst)
{
    // One pixel per character.
    auto measure = [](const std::string& text) { return static_cast<int>(text.size()); };
    struct Case {
        std::string text;
        int width;
        std::string shown;
        bool shortened;
    };
    const Case cases[] = {
        {"/home/user/projects/", 40, "/home/user/projects/", false},
        {"/home/user/projects/editor/", 24, "/home/u/projects/editor/", true},
        {"/home/user/projects/editor/", 20, "/home/u/p/editor/", true},
        {"/home/user/projects/editor/", 5, "/home/u/p/e/", true},
        // A folder keeps its first character whole.
        {"/home/\xC3\xBCser/\xE2\x82\xAC" "ditor/", 10, "/home/\xC3\xBC/\xE2\x82\xAC/", true},
        {"/home/\xC3\xBC/x/", 5, "/home/\xC3\xBC/x/", true},
    };
    for (const Case& c : cases) {
        bool shortened = false;
        EXPECT_EQ(ShortenPathLabel(c.text, c.width, measure, &shortened), c.shown) << c.width;
        EXPECT_EQ(shortened, c.shortened) << c.width;
    }
}
