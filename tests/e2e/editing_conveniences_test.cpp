// The small editing conveniences as a user meets them, on a real X server with keys typed by
// xdotool: typing over a selection undoes in one step, the comment toggle, duplicating and
// moving lines, and an auto-indented line left blank keeping no spaces. The file on disk is
// checked byte for byte.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using EditingConveniences = EditorOnX;

}  // namespace

TEST_F(EditingConveniences, LineCommandsAndTypingOverASelectionAsAUserMeetsThem)
{
    const std::string path = m_appData.Path() + "/lines.c";
    std::ofstream(path) << "first line here\n    a();\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, path}, "Scrivlet - [" + path + "]");
    ASSERT_FALSE(m_window.empty());

    // Typing over the selected first line, then one Ctrl+Z: the line is back whole.
    Key("shift+End");
    Type("hello");
    ExpectTitle("Scrivlet - [" + path + " *]");
    Key("ctrl+z");
    ExpectTitle("Scrivlet - [" + path + "]");

    // Ctrl+/ comments the second line at its indentation, Ctrl+D duplicates it and moves onto
    // the copy, Ctrl+/ uncomments the copy, and Ctrl+Shift+Up moves it above the original.
    Key("Down");
    Key("ctrl+slash");
    Key("ctrl+d");
    Key("ctrl+slash");
    Key("ctrl+shift+Up");

    // Enter twice at the end of an indented line: the line left blank keeps no indentation.
    Key("End");
    Key("Return");
    Key("Return");
    Type("b();");
    Key("ctrl+s");
    const std::string expected = "first line here\n    a();\n\n    b();\n    // a();\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadText(path) == expected; })) << ReadText(path);
    Snapshot("conveniences_saved");
}
