// A day's work as a user does it, on a real X server with keys typed by xdotool: two files
// opened from the command line, typing, saving, saving under a new name, closing a modified file
// and answering its question, then a restart that brings the files back with their cursor
// lines, lists the recent files in the File menu and knows the key the user bound.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A session that ends normally ends with success.
constexpr int kExitCode = 0;

class EditingJourney : public EditorOnX
{
protected:
    void QuitWithAltF4(RunningProgram& program)
    {
        Key("alt+F4");
        ASSERT_TRUE(program.WaitForExit(kPatience)) << "still running after Alt+F4";
        EXPECT_EQ(program.ExitCode(), kExitCode) << program.StandardError();
    }

    const std::string m_alpha = m_appData.Path() + "/alpha.txt";
    const std::string m_beta = m_appData.Path() + "/beta.txt";
    const std::string m_gamma = m_appData.Path() + "/gamma.txt";
};

}  // namespace

TEST_F(EditingJourney, FilesEditedSavedClosedAndBroughtBackAfterARestart)
{
    std::ofstream(m_alpha) << "alpha\n";
    std::ofstream(m_beta) << "b1\nb2\nb3\n";
    {
        std::unique_ptr<RunningProgram> editor =
            Start({SCRIVLET_BINARY, m_alpha}, "Scrivlet - [" + m_alpha + "]");
        ASSERT_FALSE(m_window.empty());

        // A second start hands its file to the running editor and leaves.
        RunningProgram second({SCRIVLET_BINARY, m_beta}, Environment());
        ASSERT_TRUE(second.WaitForExit(kPatience));
        EXPECT_EQ(second.ExitCode(), 0) << second.StandardError();
        ExpectTitle("Scrivlet - [" + m_beta + "]");

        // Typing marks the document modified; Ctrl+S writes it.
        Key("Down");
        Type("typed ");
        ExpectTitle("Scrivlet - [" + m_beta + " *]");
        Snapshot("journey_typed");
        Key("ctrl+s");
        EXPECT_TRUE(WaitUntil([&] { return ReadText(m_beta) == "b1\ntyped b2\nb3\n"; }))
            << ReadText(m_beta);
        ExpectTitle("Scrivlet - [" + m_beta + "]");

        // Save As through the desktop's file chooser: the document now lives in the new file.
        std::ofstream(m_chooserAnswer) << m_gamma << "\n";
        Key("ctrl+shift+s");
        ExpectTitle("Scrivlet - [" + m_gamma + "]");
        EXPECT_EQ(ReadText(m_gamma), "b1\ntyped b2\nb3\n");
        EXPECT_NE(ReadText(m_chooserLog).find("--save"), std::string::npos)
            << ReadText(m_chooserLog);

        // Ctrl+Tab goes back to the other file; closing it modified asks, and Return answers
        // Yes: it is saved, then closed.
        Key("ctrl+Tab");
        ExpectTitle("Scrivlet - [" + m_alpha + "]");
        Type("x");
        ExpectTitle("Scrivlet - [" + m_alpha + " *]");
        Key("ctrl+w");
        std::string question;
        EXPECT_TRUE(WaitUntil([&] { return !(question = m_display->FindWindow("Scrivlet")).empty(); }))
            << "no question asked on closing a modified file";
        EXPECT_TRUE(m_display->PressKey(question, "Return"));
        ExpectTitle("Scrivlet - [" + m_gamma + "]");
        EXPECT_EQ(ReadText(m_alpha), "xalpha\n");

        // The cursor goes to the last line before quitting.
        Key("Down");
        QuitWithAltF4(*editor);
    }
    EXPECT_EQ(ReadText(Home() + "/opened_files.prj"), m_gamma + ", 2\n");
    const std::string recent = ReadText(Home() + "/recent_files.txt");
    EXPECT_NE(recent.find(m_alpha + "\n"), std::string::npos) << recent;

    // A key of the user's own: F8 saves (F9 is the breakpoint key).
    std::ofstream(Home() + "/user_keys_config.txt", std::ios::app)
        << "key=F8 object=DocViewManager command=Save focus=global\n";
    {
        std::unique_ptr<RunningProgram> editor =
            Start({SCRIVLET_BINARY}, "Scrivlet - [" + m_gamma + "]");
        ASSERT_FALSE(m_window.empty());
        // Typing lands on the cursor line of the last run.
        Type("restored ");
        ExpectTitle("Scrivlet - [" + m_gamma + " *]");
        Key("F8");
        EXPECT_TRUE(WaitUntil([&] { return ReadText(m_gamma) == "b1\ntyped b2\nrestored b3\n"; }))
            << ReadText(m_gamma);
        ExpectTitle("Scrivlet - [" + m_gamma + "]");

        // The closed file is the last of the recent files at the foot of the File menu: Alt+F
        // opens the menu on its first item and Up wraps round to the last.
        Key("alt+f");
        Snapshot("journey_file_menu");
        Key("Up");
        Key("Return");
        ExpectTitle("Scrivlet - [" + m_alpha + "]");
        QuitWithAltF4(*editor);
    }
    EXPECT_EQ(ReadText(Home() + "/opened_files.prj"), m_gamma + ", 2\n" + m_alpha + ", 0\n");
}
