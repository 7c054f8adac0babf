/*
 * Walks a small temporary tree whose links loop back to its top, and checks which entries come
 * out, in what order, and how a folder that can't be read is treated. Walk collects a whole walk
 * as pairs of folder and name. Since the platform decides the order within a folder, the tests
 * compare sets or ask ListingPosition. Message dialogs and the assert flag are shared between
 * tests, so the fixture resets them.
 */
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "support/ordinary_user.h"
#include "support/temporary_folder.h"
#include "system/directory_walker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// top: a.txt b.txt link.txt (-> a.txt) loop (-> top) empty/ one/ two/
// one: c.txt up (-> top) deep/   deep: d.txt   two: e.txt
class DirectoryWalkerTest : public testing::Test
{
protected:
    DirectoryWalkerTest()
        : m_top(m_temporary.Path())
    {
        // Parents stand before their children, because create_directory makes one level only.
        for (const char* folder : {"/empty", "/one", "/one/deep", "/two"}) {
            std::filesystem::create_directory(m_top + folder);
        }
        for (const char* file : {"/a.txt", "/b.txt", "/one/c.txt", "/one/deep/d.txt", "/two/e.txt"}) {
            std::ofstream(m_top + file) << "x";
        }
        // A relative target is resolved from the folder holding the link, so "." in the top and
        // ".." in one both lead back to the top.
        std::filesystem::create_symlink("a.txt", m_top + "/link.txt");
        std::filesystem::create_directory_symlink(".", m_top + "/loop");
        std::filesystem::create_directory_symlink("..", m_top + "/one/up");
        ClearMessageDialogAnswers();
    }
    ~DirectoryWalkerTest() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // Every entry as its folder and name, in the order the walk gave them.
    static std::vector<std::pair<std::string, std::string>> Walk(const std::string& path,
                                                                 bool recurse)
    {
        std::vector<std::pair<std::string, std::string>> found;
        DirectoryWalker walker(path.c_str(), recurse);
        while (const DirectoryEntry* entry = walker.GetNextItem()) {
            found.emplace_back(walker.GetCurrentDirectory(), entry->m_name);
        }
        // A further call after the end still has to give null.
        EXPECT_EQ(walker.GetNextItem(), nullptr);
        return found;
    }

    // Has to be declared before m_top, which is initialised from its path.
    TemporaryFolder m_temporary;
    std::string m_top;
};

// Where `name` stands in the platform's listing of `folder`.
int ListingPosition(const std::string& folder, const std::string& name)
{
    DirectoryListing listing(folder);
    for (int index = 0; index < listing.m_entries.Size(); ++index) {
        if (listing.m_entries.GetData(index).m_name == name) {
            return index;
        }
    }
    return -1;
}

}  // namespace

TEST_F(DirectoryWalkerTest, RecursiveWalkGivesFilesBeforeSubfoldersAndLastFoundFolderFirst)
{
    const auto found = Walk(m_top, true);

    // Links to folders (here, two loops back to the top) are not followed, so the walk ends.
    ASSERT_EQ(found.size(), 6u);
    // The order of these three is the platform's, so they are compared as a set; the size check
    // above keeps the iterators in range.
    const std::set<std::pair<std::string, std::string>> topFiles(found.begin(), found.begin() + 3);
    const std::set<std::pair<std::string, std::string>> expectedTopFiles = {
        {m_top, "a.txt"}, {m_top, "b.txt"}, {m_top, "link.txt"}};
    EXPECT_EQ(topFiles, expectedTopFiles);

    const std::pair<std::string, std::string> c = {m_top + "/one", "c.txt"};
    const std::pair<std::string, std::string> d = {m_top + "/one/deep", "d.txt"};
    const std::pair<std::string, std::string> e = {m_top + "/two", "e.txt"};
    // With two at position 3 and one at 5, the walk enters one first, goes down into deep and only
    // then turns to two: c, d, e. The other way round it is e, c, d.
    const bool oneFoundLast = ListingPosition(m_top, "one") > ListingPosition(m_top, "two");
    const std::vector<std::pair<std::string, std::string>> expectedRest =
        oneFoundLast ? std::vector{c, d, e} : std::vector{e, c, d};
    EXPECT_EQ(std::vector(found.begin() + 3, found.end()), expectedRest);
}

TEST_F(DirectoryWalkerTest, FlatWalkListsFoldersAsEntries)
{
    std::set<std::pair<std::string, bool>> entries;
    DirectoryWalker walker(m_top.c_str(), false);
    while (const DirectoryEntry* entry = walker.GetNextItem()) {
        EXPECT_EQ(walker.GetCurrentDirectory(), m_top);
        entries.emplace(entry->m_name, entry->m_isDirectory);
    }
    // The link to a folder is left out of a flat walk as well, while the link to a file is listed
    // as a file.
    const std::set<std::pair<std::string, bool>> expected = {
        {"a.txt", false}, {"b.txt", false}, {"link.txt", false},
        {"empty", true},  {"one", true},    {"two", true}};
    EXPECT_EQ(entries, expected);

    const DirectoryListing listing(m_top + "\\one");
    EXPECT_EQ(listing.m_path, m_top + "/one");
    EXPECT_EQ(listing.m_error, "");
    EXPECT_EQ(listing.m_entries.Size(), 2);  // c.txt and deep; the link up is left out
}

TEST_F(DirectoryWalkerTest, UnreadableStartingFolderIsReportedOnce)
{
    const std::pair<std::string, const char*> rows[] = {
        {m_top + "/missing", "DirectoryWalker::GetNextItem: Path not found"},
        {m_top + "/a.txt", "DirectoryWalker::GetNextItem: Not a directory"},
    };
    for (const auto& [path, report] : rows) {
        // The report asks whether to quit, so a No is queued to answer it.
        QueueMessageDialogAnswer(ResultNo);
        DirectoryWalker walker(path.c_str(), true);
        EXPECT_EQ(walker.GetNextItem(), nullptr);
        EXPECT_EQ(walker.GetNextItem(), nullptr);
        // Resetting the flag before the third call rules out silenced asserts as the reason that
        // no second report appears.
        g_releaseAssertsSilenced = false;
        EXPECT_EQ(walker.GetNextItem(), nullptr);

        const auto shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), 1u) << path;
        EXPECT_EQ(shown[0].caption, "Serious Error");
        EXPECT_EQ(shown[0].text, std::string(report) + "\nDo you want to quit?");
    }
}

TEST_F(DirectoryWalkerTest, UnreadableSubfolderIsSkippedSilently)
{
    chmod(m_top.c_str(), 0755);
    // Without rights on two, its e.txt is lost to the walk and five of the six files remain.
    ASSERT_EQ(chmod((m_top + "/two").c_str(), 0), 0);
    const std::string problems = RunAsOrdinaryUser([&] {
        const auto found = Walk(m_top, true);
        std::string wrong;
        if (found.size() != 5u) {
            wrong += "walked " + std::to_string(found.size()) + " files, not 5; ";
        }
        if (!TakeAnsweredMessageDialogs().empty()) {
            wrong += "a report was shown; ";
        }
        return wrong;
    });
    // Restored ahead of the check, so the folder can be emptied whatever the result.
    chmod((m_top + "/two").c_str(), 0755);
    EXPECT_EQ(problems, "");
}
