// Finding and replacing in a document as a user does it, on a real X server with keys typed by
// xdotool; what the keys did is read back from the file after each save.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FindReplaceOnX : public EditorOnX
{
protected:
    // Saves and waits until the file holds the text.
    void ExpectSaved(const std::string& text)
    {
        Key("ctrl+s");
        EXPECT_TRUE(WaitUntil([&] { return ReadText(m_path) == text; })) << ReadText(m_path);
    }

    const std::string m_path = m_appData.Path() + "/words.txt";
};

}  // namespace

TEST_F(FindReplaceOnX, FindSelectsMatchesAndReplaceAllIsOneUndoStep)
{
    std::ofstream(m_path) << "alpha beta\ngamma alpha\nalphabet alpha\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, m_path}, "Scrivlet - [" + m_path + "]");
    ASSERT_FALSE(m_window.empty());

    // Enter in the Find box selects the first match; Esc gives the document the keys again,
    // and typing replaces the selection.
    Key("ctrl+f");
    Type("gamma");
    Key("Return");
    Key("Escape");
    Type("G");
    ExpectSaved("alpha beta\nG alpha\nalphabet alpha\n");

    // F3 finds the next match after the selected one.
    Key("ctrl+Home");
    Key("ctrl+f");
    Type("alpha");
    Key("Return");
    Key("F3");
    Key("Escape");
    Type("A");
    ExpectSaved("alpha beta\nG A\nalphabet alpha\n");
    Snapshot("find_next");

    // Replace All, then one Ctrl+Z in the document takes all of it back.
    Key("ctrl+h");
    Type("alpha");
    Key("Tab");
    Type("omega");
    Key("alt+a");
    Key("Escape");
    ExpectSaved("omega beta\nG A\nomegabet omega\n");
    Snapshot("replace_all");
    Key("ctrl+z");
    ExpectSaved("alpha beta\nG A\nalphabet alpha\n");

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}
