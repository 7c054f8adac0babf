// The clipboard and the primary selection as other X programs see them, and "--wait" as git
// uses it: a real X server, xclip as the other program, keys and clicks from xdotool.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class SelectionsOnX : public EditorOnX
{
protected:
    bool HasXclip() const { return std::system("xclip -version >/dev/null 2>&1") == 0; }

    // What xclip reads from the selection as the target; empty when it reads nothing.
    std::string Read(const std::string& selection, const std::string& target) const
    {
        const std::string command = "DISPLAY=" + m_display->Name() + " timeout 10 xclip -o -selection " +
                                    selection + " -t " + target + " 2>/dev/null";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t count;
            while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                text.append(buffer, count);
            }
            pclose(pipe);
        }
        return text;
    }

    // xclip takes the primary selection with the text and serves it from the background.
    void SetPrimary(const std::string& text) const
    {
        const std::string command =
            "printf '%s' '" + text + "' | DISPLAY=" + m_display->Name() + " xclip -i -selection primary";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

}  // namespace

TEST_F(SelectionsOnX, OtherProgramsReadTheClipboardInEachFormAndTheSelectionAsPrimary)
{
    if (!HasXclip()) {
        GTEST_SKIP() << "xclip is not installed";
    }
    const std::string path = m_appData.Path() + "/text.txt";
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC 5\nline two\n";  // café € 5
    std::ofstream(path) << text;
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, path}, "Scrivlet - [" + path + "]");
    ASSERT_FALSE(m_window.empty());

    Key("ctrl+a");
    Key("ctrl+c");
    EXPECT_TRUE(WaitUntil([&] { return Read("clipboard", "UTF8_STRING") == text; }))
        << Read("clipboard", "UTF8_STRING");
    // Latin-1 has é but no euro sign.
    EXPECT_EQ(Read("clipboard", "STRING"), "caf\xE9 ? 5\nline two\n");
    EXPECT_EQ(Read("clipboard", "TEXT"), text);
    const std::string targets = Read("clipboard", "TARGETS");
    for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"}) {
        EXPECT_NE(targets.find(target), std::string::npos) << target << " not in " << targets;
    }
    // The selection made by Ctrl+A is the primary selection, untouched by the copy.
    EXPECT_EQ(Read("primary", "UTF8_STRING"), text);

    // Another program's primary selection goes in where the middle button clicks.
    SetPrimary("MID");
    ASSERT_TRUE(m_display->Click(m_window, 400, 30));
    const std::string middleClick = "DISPLAY=" + m_display->Name() + " xdotool mousemove --window " +
                                    m_window + " 400 30 sleep 0.15 click 2 sleep 0.15";
    ASSERT_EQ(std::system(middleClick.c_str()), 0);
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(path).size() == text.size() + 3; }))
        << ReadText(path);
    std::string saved = ReadText(path);
    const size_t pasted = saved.find("MID");
    ASSERT_NE(pasted, std::string::npos) << saved;
    EXPECT_EQ(saved.erase(pasted, 3), text) << "the rest of the text changed";

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
}

TEST_F(SelectionsOnX, WaitReturnsOnlyOnceItsDocumentIsClosed)
{
    const std::string first = m_appData.Path() + "/first.txt";
    const std::string message = m_appData.Path() + "/COMMIT_EDITMSG";
    std::ofstream(first) << "first\n";
    std::ofstream(message) << "message\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, first}, "Scrivlet - [" + first + "]");
    ASSERT_FALSE(m_window.empty());

    RunningProgram waiting({SCRIVLET_BINARY, "--wait", message}, Environment());
    ASSERT_TRUE(WaitUntil([&] { return ShowsTitle("Scrivlet - [" + message + "]"); }));
    EXPECT_TRUE(waiting.IsRunning()) << "returned while the document is open";
    Key("ctrl+w");
    ASSERT_TRUE(waiting.WaitForExit(kPatience)) << "still waiting after the document closed";
    EXPECT_EQ(waiting.ExitCode(), 0) << waiting.StandardError();
    ExpectTitle("Scrivlet - [" + first + "]");

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
}
