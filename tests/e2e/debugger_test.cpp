// The debugger as a programmer uses it, on a real X server: a breakpoint set with F9, F5 runs
// the document's Python program to it, the arrow in the gutter follows F10, F8 runs the program
// to its end with its output in the Python page, and a program stuck in a loop is paused and
// stopped without leaving a process behind.

#include "e2e/editor_home.h"
#include "e2e/results_view_on_x.h"
#include "e2e/screen_reader.h"
#include "e2e/virtual_display.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The program-counter arrow's yellow.
constexpr uint32_t kArrowColour = 0xffdc00;

class DebuggerOnX : public ResultsViewOnX
{
protected:
    // The top row of the arrow in the gutter, or -1 when none is drawn.
    int ArrowTop()
    {
        const std::vector<uint32_t> screen =
            ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        for (size_t i = 0; i < screen.size(); ++i) {
            if (screen[i] == kArrowColour) {
                return static_cast<int>(i / kWidth);
            }
        }
        return -1;
    }

    // Whether the debugger's child process runs the program. The bracket keeps the pattern
    // from matching the shell that runs pgrep.
    static bool ProcessRuns(const std::string& program)
    {
        const std::string pattern = "[d]ebug_child.py .*" + program;
        return std::system(("pgrep -f '" + pattern + "' >/dev/null").c_str()) == 0;
    }
};

}  // namespace

TEST_F(DebuggerOnX, ABreakpointStopsTheProgramAndStepsMoveTheArrowUntilItRunsToItsEnd)
{
    const std::string program = m_appData.Path() + "/counting.py";
    std::ofstream(program) << "values = []\n"
                              "for i in range(2):\n"
                              "    values.append(i)\n"
                              "    print('value', i)\n"
                              "print('done')\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, program}, "Scrivlet - [" + program + "]");
    ASSERT_FALSE(m_window.empty());

    Key("Down");
    Key("Down");
    Key("F9");
    Key("F5");
    int arrowTop = -1;
    ASSERT_TRUE(WaitUntil([&] { return (arrowTop = ArrowTop()) >= 0; }))
        << "the program never stopped at its breakpoint";
    Snapshot("debugger_paused");
    ExpectTitle("Scrivlet - [" + program + "]");

    Key("F10");
    int nextTop = -1;
    ASSERT_TRUE(WaitUntil([&] { return (nextTop = ArrowTop()) > arrowTop; }))
        << "the arrow did not move on a step";

    // The breakpoint goes (the cursor went to the arrow's line), and the program runs on.
    Key("Up");
    Key("F9");
    Key("F8");
    // The page's empty first line, "Running ...", the two values, "done" and the end.
    EXPECT_TRUE(WaitUntil([&] { return ReadResults(5) && ArrowTop() < 0; }))
        << "the program's output and end did not show";
    Snapshot("debugger_ended");
    EXPECT_FALSE(ShowsText(6));
    EXPECT_FALSE(ProcessRuns(program));
    Quit(*editor);
}

TEST_F(DebuggerOnX, AProgramStuckInALoopIsPausedAndStoppedLeavingNoProcess)
{
    const std::string program = m_appData.Path() + "/forever.py";
    std::ofstream(program) << "n = 0\n"
                              "while True:\n"
                              "    n += 1\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, program}, "Scrivlet - [" + program + "]");
    ASSERT_FALSE(m_window.empty());

    Key("F5");
    ASSERT_TRUE(WaitUntil([&] { return ProcessRuns(program); })) << "the program did not start";
    Key("shift+F8");
    EXPECT_TRUE(WaitUntil([&] { return ArrowTop() >= 0; })) << "no arrow after Pause";
    Key("ctrl+shift+F5");
    EXPECT_TRUE(WaitUntil([&] { return !ProcessRuns(program); })) << "the program still runs";
    EXPECT_TRUE(WaitUntil([&] { return ArrowTop() < 0; }));
    Quit(*editor);
}
