// Finding and replacing in the files of a folder as a user does it, on a real X server: the
// results view is read from the screen (where its lines lie and which of them show text), a
// double click on a result opens its file, and what the editor did is read back from the files.

#include "e2e/editor_home.h"
#include "e2e/results_view_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class FindInFilesOnX : public ResultsViewOnX
{
protected:
    void SetUp() override
    {
        ResultsViewOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directories(m_tree + "/sub");
    }

    const std::string m_tree = m_appData.Path() + "/tree";
};

}  // namespace

TEST_F(FindInFilesOnX, ADoubleClickOnAResultOpensItsFileAtItsLine)
{
    std::ofstream(m_tree + "/top.txt") << "nothing to see\n";
    const std::string hit = m_tree + "/sub/deep.txt";
    std::ofstream(hit) << "one\ntwo\na needle\nfour\nneedle again\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY}, "Scrivlet - [*** Untitled ***/001]");
    ASSERT_FALSE(m_window.empty());

    Key("ctrl+shift+f");
    Type("needle");
    Key("Tab");
    Type(m_tree);
    Key("alt+g");
    // After the view's empty first line, the heading, the file's name and its two results, a
    // blank and four lines of totals: the last is line 9. Each result leads to its line.
    ASSERT_TRUE(WaitUntil([&] { return ReadResults(9); })) << "no totals in the results";
    Snapshot("find_in_files");
    EXPECT_FALSE(ShowsText(10));
    DoubleClickResult(4);
    ExpectTitle("Scrivlet - [" + hit + "]");
    Type("X");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] {
        return ReadText(hit) == "one\ntwo\na needle\nfour\nXneedle again\n";
    })) << ReadText(hit);

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}

TEST_F(FindInFilesOnX, ReplaceInFilesChangesExactlyTheMatchesAndTheOpenDocumentShowsThem)
{
    const std::map<std::string, std::pair<std::string, std::string>> rewritten = {
        {m_tree + "/lf.txt", {"dog days\nhotdog and dog\nno match\n",
                              "wolf days\nhotwolf and wolf\nno match\n"}},
        {m_tree + "/sub/crlf.txt", {"a dog\r\n\r\ndog\r\n", "a wolf\r\n\r\nwolf\r\n"}},
        {m_tree + "/sub/unended.txt", {"first\nlast dog", "first\nlast wolf"}},
    };
    for (const auto& [path, texts] : rewritten) {
        std::ofstream(path, std::ios::binary) << texts.first;
    }
    // A file without a match, dated an hour back so that a rewrite could not hide in the
    // same second.
    const std::string untouched = m_tree + "/sub/untouched.txt";
    std::ofstream(untouched, std::ios::binary) << "cat\r\nbird";
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(untouched, anHourAgo);
    const auto untouchedTime = std::filesystem::last_write_time(untouched);
    const std::string open = m_tree + "/open.txt";
    std::ofstream(open, std::ios::binary) << "open dog\nsecond line\n";

    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, open}, "Scrivlet - [" + open + "]");
    ASSERT_FALSE(m_window.empty());

    // Search > Replace in Files; Enter in the Path box starts it.
    Key("alt+s");
    Key("l");
    Type("dog");
    Key("Tab");
    Type("wolf");
    Key("Tab");
    Type(m_tree);
    Key("Return");
    // After the view's empty first line and the heading, a line for each rewritten file (four),
    // a blank and four lines of totals: the last is line 10.
    ASSERT_TRUE(WaitUntil([&] { return ReadResults(10); })) << "no totals in the results";
    Snapshot("replace_in_files");
    EXPECT_FALSE(ShowsText(11));

    for (const auto& [path, texts] : rewritten) {
        EXPECT_EQ(ReadText(path), texts.second) << path;
    }
    EXPECT_EQ(ReadText(untouched), "cat\r\nbird");
    EXPECT_EQ(std::filesystem::last_write_time(untouched), untouchedTime);

    // The open document was reloaded: what is typed into it now is saved with the new text.
    Key("Escape");
    Type("Z");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(open) == "Zopen wolf\nsecond line\n"; }))
        << ReadText(open);

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}
