// Finding and replacing in a document as a user does it, on a real X server with keys typed by
// xdotool; what the keys did is read back from the file after each save.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

// Colours the test can tell apart on the screen: the marks under matches are set to magenta,
// and an error fills the status bar red.
constexpr uint32_t kMarkColour = 0xff00ff;
constexpr uint32_t kErrorFill = 0xc80000;
constexpr int kStatusBarRows = 30;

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

TEST_F(FindReplaceOnX, AFarMatchIsScrolledIntoViewAndABadExpressionIsReportedOnTheStatusBar)
{
    std::filesystem::create_directories(Home());
    std::ofstream(Home() + "/local_settings.txt") << "GuiSearchMatchColour = 255,0,255\n";
    {
        std::ofstream file(m_path);
        for (int line = 1; line <= 300; ++line) {
            file << (line == 250 || line == 251 ? "a needle here" : "hay") << "\n";
        }
    }
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, m_path}, "Scrivlet - [" + m_path + "]");
    ASSERT_FALSE(m_window.empty());
    EXPECT_EQ(CountPixels(kMarkColour), 0);

    // The first match is selected and the second, a line below, marked: both far below the
    // first page, so the marks show only once the view has scrolled there.
    Key("ctrl+f");
    Type("needle");
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(kMarkColour) > 0; }))
        << "no match marks in sight";
    Snapshot("far_match");
    Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(kMarkColour) == 0; }))
        << "the marks stay after the bar closed";

    // An expression that does not compile is the user's mistake: a red status bar, and the
    // editor goes on.
    Key("ctrl+f");
    Key("alt+x");
    Type("(");
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] {
        return CountPixels(kErrorFill, kHeight - kStatusBarRows, kHeight) > 0;
    })) << "no error on the status bar";
    Snapshot("bad_expression");
    // The failed search left the selection on the first match, and the document as it was.
    Key("Escape");
    Type("pin");
    std::string expected;
    for (int line = 1; line <= 300; ++line) {
        expected += line == 250 ? "a pin here\n" : line == 251 ? "a needle here\n" : "hay\n";
    }
    ExpectSaved(expected);

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}
