// The questions on the way out, as a user meets them: the name typed for an untitled document
// while another is current, and a quit while the menu bar holds the keyboard.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using SaveQuestions = EditorOnX;

}  // namespace

TEST_F(SaveQuestions, CloseAllSavesTheUntitledDocumentUnderItsNameThenAsksAboutTheNext)
{
    const std::string a = m_appData.Path() + "/a.txt";
    const std::string b = m_appData.Path() + "/b.txt";
    const std::string named = m_appData.Path() + "/named.txt";
    std::ofstream(a) << "alpha\n";
    std::ofstream(b) << "beta\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, a}, "Scrivlet - [" + a + "]");
    ASSERT_FALSE(m_window.empty());
    RunningProgram second({SCRIVLET_BINARY, b}, Environment());
    ASSERT_TRUE(second.WaitForExit(kPatience));
    ExpectTitle("Scrivlet - [" + b + "]");

    Key("ctrl+n");
    ExpectTitle("Scrivlet - [*** Untitled ***/001]");
    Type("draft");
    ExpectTitle("Scrivlet - [*** Untitled ***/001 *]");
    Key("ctrl+Tab");
    ExpectTitle("Scrivlet - [" + b + "]");
    Type("edited ");
    ExpectTitle("Scrivlet - [" + b + " *]");

    // File > Close All: Yes to the untitled document's question, the chooser's name, then Yes
    // to b.txt's question.
    std::ofstream(m_chooserAnswer) << named << "\n";
    Key("alt+f");
    Key("l");
    AnswerQuestion("Return");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(named) == "draft"; })) << ReadText(named);
    AnswerQuestion("Return");
    ExpectTitle("Scrivlet");
    EXPECT_EQ(ReadText(b), "edited beta\n");
    EXPECT_EQ(ReadText(a), "alpha\n");
    Key("alt+F4");
    EXPECT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
}

TEST_F(SaveQuestions, AltF4WithAMenuOpenAsksBeforeQuitting)
{
    const std::string a = m_appData.Path() + "/a.txt";
    std::ofstream(a) << "alpha\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, a}, "Scrivlet - [" + a + "]");
    ASSERT_FALSE(m_window.empty());
    Type("unsaved ");
    ExpectTitle("Scrivlet - [" + a + " *]");

    // Cancel keeps the editor running with its text; Yes saves and quits.
    Key("alt+f");
    Snapshot("questions_menu_open");
    Key("alt+F4");
    AnswerQuestion("Escape");
    EXPECT_TRUE(editor->IsRunning());
    EXPECT_EQ(ReadText(a), "alpha\n");
    Key("alt+F4");
    AnswerQuestion("Return");
    EXPECT_TRUE(editor->WaitForExit(kPatience)) << "still running after the question";
    EXPECT_EQ(ReadText(a), "unsaved alpha\n");
}

TEST_F(SaveQuestions, EscapeAnswersAYesNoQuestionWithNo)
{
    const std::string a = m_appData.Path() + "/a.txt";
    std::ofstream(a) << "alpha\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, a}, "Scrivlet - [" + a + "]");
    ASSERT_FALSE(m_window.empty());
    Type("mine ");
    ExpectTitle("Scrivlet - [" + a + " *]");
    // Another program writes the file, a second later by its time.
    std::ofstream(a) << "theirs\n";
    const auto later = std::filesystem::last_write_time(a) + std::chrono::seconds(2);
    std::filesystem::last_write_time(a, later);
    ExpectTitle("Scrivlet - [" + a + " *!]");

    // "Do you want to overwrite it?": Escape is No, and their text stays.
    Key("ctrl+s");
    AnswerQuestion("Escape");
    EXPECT_TRUE(editor->IsRunning());
    EXPECT_EQ(ReadText(a), "theirs\n");
    Key("ctrl+s");
    AnswerQuestion("Return");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(a) == "mine alpha\n"; })) << ReadText(a);
}
