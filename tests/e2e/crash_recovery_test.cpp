// Unsaved text after the editor is killed: the next start offers it back, and a second editor
// on the same settings folder never takes what a running one keeps.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

// Looks into the recovery folder from outside the editor's process, so a test can tell that typed
// text has reached a file before it kills the editor.
class CrashRecoveryOnX : public EditorOnX
{
protected:
    // True once every text is in some recovery file of the settings folder.
    bool RecoveryFilesHold(const std::vector<std::string>& texts)
    {
        // The files are joined into one string, so the texts may lie in different files. A
        // recovery folder that cannot be opened gives an empty range instead of throwing, and the
        // answer is then false for any text that is not empty, so a caller can simply ask again.
        std::string all;
        std::error_code error;
        for (const auto& folder :
             std::filesystem::directory_iterator(Home() + "/recovery", error)) {
            for (const auto& file : std::filesystem::directory_iterator(folder.path(), error)) {
                all += ReadText(file.path().string());
            }
        }
        return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return all.find(text) != std::string::npos;
        });
    }

    // Answers the middle button of a question with three: No, in either order of the buttons.
    void AnswerNo()
    {
        std::string question;
        // The title may also match the editor's own window, so the wait goes on until a different
        // window is found. A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(WaitUntil([&] {
            question = m_display->FindWindow("Scrivlet");
            return !question.empty() && question != m_window;
        })) << "no question asked";
        int width = 0;
        int height = 0;
        ASSERT_TRUE(m_display->WindowSize(question, &width, &height));
        // Clicks 20 pixels above the bottom edge: a question of 400 by 150 is clicked at (200,
        // 130).
        EXPECT_TRUE(m_display->Click(question, width / 2, height - 20));
        // WindowSize failing is the sign that the window has gone.
        EXPECT_TRUE(WaitUntil([&] { return !m_display->WindowSize(question, &width, &height); }))
            << "the question stays";
    }

    // Looked for in the editor's standard error, where the text of its questions shows up too.
    static constexpr const char* kQuestion = "Restore them?";
};

}  // namespace

TEST_F(CrashRecoveryOnX, TextTypedBeforeAKillComesBackModifiedAndIsGoneOnceDealtWith)
{
    const std::string a = m_appData.Path() + "/a.txt";
    std::ofstream(a) << "alpha\n";
    const std::string untitled = "*** Untitled ***/001";
    {
        std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, a}, "Scrivlet - [" + a + "]");
        ASSERT_FALSE(m_window.empty());
        Type("typed ");
        ExpectTitle("Scrivlet - [" + a + " *]");
        Key("ctrl+n");
        ExpectTitle("Scrivlet - [" + untitled + "]");
        Type("draft");
        ExpectTitle("Scrivlet - [" + untitled + " *]");
        // The star in the title shows only that the text was modified, not that it was stored.
        // SIGKILL cannot be handled, so whatever is not in a file by now is lost.
        ASSERT_TRUE(WaitUntil([&] { return RecoveryFilesHold({"typed ", "draft"}); }));
        editor->Signal(SIGKILL);
        ASSERT_TRUE(editor->WaitForExit(kPatience));
    }

    // The question comes while the previous run's file shows; Return answers Yes.
    RunningProgram editor({SCRIVLET_BINARY}, Environment());
    ExpectTitle("Scrivlet - [" + a + "]");
    ASSERT_TRUE(WaitUntil([&] { return editor.HasWrittenToStandardError(kQuestion); }))
        << editor.StandardError();
    // The two are a.txt with "typed " and the untitled document with "draft".
    EXPECT_NE(editor.StandardError().find("without saving changes to 2 documents"),
              std::string::npos);
    AnswerQuestion("Return");
    ExpectTitle("Scrivlet - [" + untitled + " *]");
    ASSERT_TRUE(WaitUntil([&] { return editor.HasWrittenToStandardError("Python startup time"); }));
    Key("ctrl+Tab");
    ExpectTitle("Scrivlet - [" + a + " *]");
    Key("ctrl+s");
    // "typed " went in ahead of "alpha", so the saved file must hold both.
    EXPECT_TRUE(WaitUntil([&] { return ReadText(a) == "typed alpha\n"; })) << ReadText(a);
    ExpectTitle("Scrivlet - [" + a + "]");

    // Alt+F4 asks about the untitled document: No throws its text away.
    Key("alt+F4");
    AnswerNo();
    ASSERT_TRUE(editor.WaitForExit(kPatience)) << "still running after the question";
    EXPECT_EQ(editor.ExitCode(), 0) << editor.StandardError();
    // One text was saved and the other thrown away, so nothing is left to offer. is_empty throws
    // when the folder itself is missing.
    EXPECT_TRUE(std::filesystem::is_empty(Home() + "/recovery"));

    std::unique_ptr<RunningProgram> again = Start({SCRIVLET_BINARY}, "Scrivlet - [" + a + "]");
    EXPECT_EQ(again->StandardError().find(kQuestion), std::string::npos);
    Quit(*again);
}

TEST_F(CrashRecoveryOnX, ASecondEditorLeavesTheRunningOnesFilesAlone)
{
    const std::string a = m_appData.Path() + "/a.txt";
    std::ofstream(a) << "alpha\n";
    std::unique_ptr<RunningProgram> first = Start({SCRIVLET_BINARY, a}, "Scrivlet - [" + a + "]");
    ASSERT_FALSE(m_window.empty());
    Type("kept ");
    ExpectTitle("Scrivlet - [" + a + " *]");
    ASSERT_TRUE(WaitUntil([&] { return RecoveryFilesHold({"kept "}); }));

    RunningProgram second({SCRIVLET_BINARY, "--new-instance"}, Environment());
    ASSERT_TRUE(WaitUntil([&] {
        // An early exit ends the wait as well, instead of using up its time limit.
        return second.HasWrittenToStandardError("Python startup time") || !second.IsRunning();
    })) << second.StandardError();
    // Looked at only after the wait, since earlier a missing question might just not have been
    // asked yet.
    EXPECT_EQ(second.StandardError().find(kQuestion), std::string::npos);
    second.Signal(SIGTERM);
    EXPECT_TRUE(second.WaitForExit(kPatience));
    // Checked once the second editor has ended, so its shutdown is covered as well as its start.
    EXPECT_TRUE(RecoveryFilesHold({"kept "})) << "the first editor's file was taken";
    EXPECT_TRUE(first->IsRunning());
    // The first editor still has unsaved text; SIGKILL ends it without a question to answer.
    first->Signal(SIGKILL);
    EXPECT_TRUE(first->WaitForExit(kPatience));
}
