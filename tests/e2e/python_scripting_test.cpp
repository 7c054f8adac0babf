// Python scripting as a user meets it, on a real X server: functions of the user's start-up
// script bound to keys in the user's key file, a traceback in the "Python" page that leads to
// the failing line, a shipped function on text that is not UTF-8, and a script stuck in a loop
// stopped with Esc.

#include "e2e/editor_home.h"
#include "e2e/results_view_on_x.h"
#include "e2e/virtual_display.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class PythonOnX : public ResultsViewOnX
{
protected:
    void SetUp() override
    {
        ResultsViewOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream(Home() + "/user_startup.py") << m_userScript;
        std::ofstream(Home() + "/user_keys_config.txt")
            << "key=F12        object=Script command=shout focus=DocView\n"
               "key=Shift+F12  object=Script command=fail  focus=DocView\n"
               "key=Ctrl+F12   object=Script command=spin  focus=DocView\n";
    }

    const std::string m_stopped = m_appData.Path() + "/stopped";
    const std::string m_userScript =
        "import editor\n"
        "def shout():\n"
        "    line = editor.send_command('CurrentDoc', 'GetLine')\n"
        "    editor.send_command('CurrentDoc', 'SelectLines')\n"
        "    editor.send_command('CurrentDoc', 'Replace', line.upper() + '\\n')\n"
        "def fail():\n"
        "    raise ValueError('on purpose')\n"
        "def spin():\n"
        "    try:\n"
        "        while True:\n"
        "            pass\n"
        "    except KeyboardInterrupt:\n"
        "        open('" + m_stopped + "', 'w').close()\n"
        "        raise\n";
};

}  // namespace

TEST_F(PythonOnX, AKeyBoundToAUserFunctionEditsAndATracebackLeadsToTheFailingLine)
{
    const std::string doc = m_appData.Path() + "/doc.txt";
    std::ofstream(doc) << "hello world\nsecond\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, doc}, "Scrivlet - [" + doc + "]");
    ASSERT_FALSE(m_window.empty());

    Key("F12");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(doc) == "HELLO WORLD\nsecond\n"; }))
        << ReadText(doc);

    // The traceback comes to the front of the output window: after the page's empty first line,
    // the heading, the line naming the script, the failing line's text and the error.
    Key("shift+F12");
    ASSERT_TRUE(WaitUntil([&] { return ReadResults(4); })) << "no traceback in the Python page";
    Snapshot("python_traceback");
    EXPECT_FALSE(ShowsText(5));
    DoubleClickResult(2);
    const std::string script = Home() + "/user_startup.py";
    ExpectTitle("Scrivlet - [" + script + "]");
    Type("#");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] {
        return ReadText(script).find("\n#    raise ValueError('on purpose')\n") != std::string::npos;
    })) << ReadText(script);
    Quit(*editor);
}

TEST_F(PythonOnX, TheShippedSortKeepsEveryByteOfTextThatIsNotUtf8)
{
    std::string text;
    std::string sorted;
    for (int c = 0xff; c >= 0x80; --c) {
        text += std::string(1, static_cast<char>(c)) + "\n";
        sorted = std::string(1, static_cast<char>(c)) + "\n" + sorted;
    }
    const std::string doc = m_appData.Path() + "/bytes.txt";
    std::ofstream(doc, std::ios::binary) << text;
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, doc}, "Scrivlet - [" + doc + "]");
    ASSERT_FALSE(m_window.empty());

    // Select All, then Tools > Sort Lines.
    Key("ctrl+a");
    Key("alt+t");
    Key("o");
    Key("ctrl+s");
    const bool saved = WaitUntil([&] { return ReadText(doc) == sorted; });
    if (!saved) {
        Snapshot("not_sorted");
    }
    EXPECT_TRUE(saved);
    Quit(*editor);
}

TEST_F(PythonOnX, HoldingEscStopsAScriptStuckInALoopAndNoWorkIsLost)
{
    const std::string doc = m_appData.Path() + "/work.txt";
    std::ofstream(doc) << "typed: \n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, doc}, "Scrivlet - [" + doc + "]");
    ASSERT_FALSE(m_window.empty());
    Key("End");
    Type("unsaved");

    Key("ctrl+F12");
    EXPECT_TRUE(m_display->HoldKey(m_window, "Escape", true));
    const bool stopped = WaitUntil([&] { return std::ifstream(m_stopped).good(); });
    EXPECT_TRUE(m_display->HoldKey(m_window, "Escape", false));
    ASSERT_TRUE(stopped) << "the script was not interrupted";

    // The editor goes on with the unsaved text.
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(doc) == "typed: unsaved\n"; })) << ReadText(doc);
    Quit(*editor);
}
