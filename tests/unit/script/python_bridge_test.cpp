// The Python bridge as the editor uses it: the start-up scripts, the receiver "Script", the
// module "editor" and what scripts print.

#include "unit/script/python_bridge_fixture.h"

#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each function gives one kind of Python value, so that the table below can tell which kinds come
// back as text. In arguments, a call without one gives an empty tuple and 'no arguments', while an
// empty string gives a tuple of one and joins to an empty text.
const char* const kFunctions =
    "def answer(): return 42\n"
    "def text(): return 'a copy'\n"
    "def none(): return None\n"
    "def truth(): return True\n"
    "def fraction(): return 3.5\n"
    "def listed(): return [1]\n"
    "def huge(): return 123456789012345678901234567890\n"
    "def arguments(*given): return '|'.join(given) if given else 'no arguments'\n"
    "not_a_function = 7\n";

TEST_F(PythonBridgeTest, FunctionsAnswerWithTheirStrOrIntResultAndNothingForTheRest)
{
    StartBridge(ProgramWithStartup(kFunctions));
    // A bool is an int in Python, so truth answers 1 and not True. The 30 digits of huge are more
    // than 64 bits hold, so the number must become text without passing through a C++ integer. The
    // argument string arrives as one parameter: its comma and spaces don't split it.
    const struct {
        const char* function;
        const char* arguments;
        const char* expected;
    } cases[] = {
        {"answer", nullptr, "42"},
        {"text", nullptr, "a copy"},
        {"none", nullptr, "nothing"},
        {"truth", nullptr, "1"},
        {"fraction", nullptr, "nothing"},
        {"listed", nullptr, "nothing"},
        {"huge", nullptr, "123456789012345678901234567890"},
        {"arguments", nullptr, "no arguments"},
        {"arguments", "one string, spaces and all", "one string, spaces and all"},
        {"arguments", "", ""},
        {"missing", nullptr, "nothing"},
        {"not_a_function", nullptr, "nothing"},
        {"Answer", nullptr, "nothing"},  // names keep their case
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.function);
        EXPECT_EQ(Call(item.function, item.arguments), item.expected);
    }
    EXPECT_TRUE(m_bridge->HandlesCommand("answer"));
    EXPECT_FALSE(m_bridge->HandlesCommand("not_a_function"));
    EXPECT_TRUE(OutputLines().empty());
}

TEST_F(PythonBridgeTest, TheFirstStartWritesTheUserScriptsHeaderAndTheNextStartRunsIt)
{
    const std::string program = ProgramWithStartup("shipped = 'shipped'\n");
    const std::string user = m_folder.Path() + "/user_startup.py";
    StartBridge(program);
    EXPECT_EQ(ReadAll(user), kUserStartupHeader);
    EXPECT_EQ(m_bridge->UserStartupPath(), user);
    EXPECT_EQ(Call("greet"), "nothing");

    File("user_startup.py", std::string(kUserStartupHeader) +
                                "def greet(name='you'): return 'hello ' + name + ' ' + shipped\n");
    // StartBridge destroys the first bridge before it makes the second, which reads both scripts
    // afresh. The function greet finds shipped, a global of the other script, because both run in
    // one namespace.
    StartBridge(program);
    EXPECT_EQ(Call("greet", "there"), "hello there shipped");
    EXPECT_TRUE(OutputLines().empty());
}

TEST_F(PythonBridgeTest, PrintedTextArrivesAsWholeLines)
{
    // The doubled backslash leaves \n for Python to read, so one print makes two lines. With
    // end='' the text a-b has no line break yet and must wait for ' joined' to complete its line.
    StartBridge(ProgramWithStartup(
        "import sys\n"
        "print('hello')\n"
        "print('two\\nlines')\n"
        "print('a', 'b', sep='-', end='')\n"
        "print(' joined')\n"
        "print()\n"
        "def partial(): sys.stdout.write('no line break')\n"
        "def to_stderr(): print('to stderr', file=sys.stderr)\n"));
    // The text of partial ends without a line break. It must still become a line of its own before
    // the output of to_stderr, or the two would read 'no line breakto stderr'.
    Call("partial");
    Call("to_stderr");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"hello", "two", "lines", "a-b joined", "",
                                                       "no line break", "to stderr"}));
}

TEST_F(PythonBridgeTest, ARaisingFunctionShowsItsTracebackLinkedToTheScriptAndTheEditorGoesOn)
{
    const std::string program = ProgramWithStartup(
        "def fails():\n"
        "    raise ValueError('broken')\n"
        "def leaves():\n"
        "    raise SystemExit(3)\n");
    StartBridge(program);
    EXPECT_EQ(Call("fails"), "nothing");
    const std::vector<std::string> lines = OutputLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Traceback (most recent call last):");
    EXPECT_EQ(lines.back(), "ValueError: broken");
    EXPECT_EQ(m_gui->m_focus, &Output());

    // The traceback's innermost line leads to the raise.
    const std::string script = program + "/data/startup.py";
    // A traceback lists the outermost call first, so the loop keeps the last line linked to the
    // script. A line without a path fails the first test. Lines count from 0: the raise is on the
    // script's second line, so m_lineNumber is 1.
    int linked = -1;
    for (int i = 0; i < Output().NumLines(); ++i) {
        if (Output().PathOf(i) && Output().PathOf(i) == script) {
            linked = i;
        }
    }
    ASSERT_GE(linked, 0);
    EXPECT_EQ(Output().Line(linked).m_lineNumber, 1);

    // SystemExit is reported, not obeyed: the process is still here to say so.
    EXPECT_EQ(Call("leaves"), "nothing");
    EXPECT_EQ(OutputLines().back(), "SystemExit: 3");
}

TEST_F(PythonBridgeTest, AnErrorInAStartUpScriptIsShownAndTheNextScriptStillRuns)
{
    // This file is there before the start, so its function is kept and not replaced by the header
    // that a first start writes.
    File("user_startup.py", "def after(): return 'ran'\n");
    StartBridge(ProgramWithStartup("x = 1\nundefined_name\n"));
    EXPECT_EQ(OutputLines().back(), "NameError: name 'undefined_name' is not defined");
    EXPECT_EQ(Call("after"), "ran");
    EXPECT_EQ(m_gui->m_focus, &Output());
}

TEST_F(PythonBridgeTest, AMissingShippedScriptIsAFatalAssertionThatCanBeDeclined)
{
    File("user_startup.py", "def user(): return 'still ran'\n");
    std::filesystem::create_directories(m_folder.Path() + "/empty/data");
    // The dialog comes up inside StartBridge, so its answer has to be queued first. No lets the
    // start go on to the user's script.
    QueueMessageDialogAnswer(ResultNo);
    StartBridge(m_folder.Path() + "/empty");
    const auto asked = TakeAnsweredMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("Couldn't open Python startup script '" + m_folder.Path() +
                                 "/empty/data/startup.py'"),
              std::string::npos);
    // This flag is global and would outlive the test, so it is put back for those that follow in
    // the process.
    g_releaseAssertsSilenced = false;
    EXPECT_EQ(Call("user"), "still ran");
}

TEST_F(PythonBridgeTest, TheEditorModuleSendsCommandsRunsCommandLinesAndRenames)
{
    const std::string from = File("from.txt", "new");
    const std::string to = File("to.txt", "old");
    // The call to repr turns None into the text 'None'. Call can then tell a None that the script
    // received from 'nothing', which also stands for a function that raised.
    StartBridge(ProgramWithStartup(
        "import editor\n"
        "def filename(): return editor.send_command('CurrentDoc', 'GetFilename')\n"
        "def insert(text): return repr(editor.send_command('CurrentDoc', 'Insert', text))\n"
        "def nobody(): return repr(editor.send_command('NoSuchWidget', 'GetFilename'))\n"
        "def bad_arguments(): return repr(editor.send_command('CurrentDoc'))\n"
        "def run(line): return editor.system(line)\n"
        "def rename(names): return editor.rename(*names.split('|'))\n"
        "def rename_badly(): return repr(editor.rename(1, 2))\n"
        "def from_a_thread():\n"
        "    import threading\n"
        "    errors = []\n"
        "    def send():\n"
        "        try: editor.send_command('CurrentDoc', 'GetFilename')\n"
        "        except RuntimeError as error: errors.append(str(error))\n"
        "    worker = threading.Thread(target=send)\n"
        "    worker.start()\n"
        "    worker.join()\n"
        "    return errors[0]\n"));
    ASSERT_GE(m_dvm->Open(File("doc.txt", "text\n").c_str()), 0);

    EXPECT_EQ(Call("filename"), m_folder.Path() + "/doc.txt");
    EXPECT_EQ(Call("insert", "more "), "None");
    EXPECT_EQ(m_dvm->GetCurrentView()->GetDocument().GetLine(0), "more text");
    EXPECT_EQ(Call("nobody"), "None");
    // The wrong number of arguments prints a TypeError and gives the script None; had it been
    // raised in the script, Call would answer 'nothing'. The call from another thread does raise,
    // and the script catches it as a RuntimeError.
    EXPECT_EQ(Call("bad_arguments"), "None");
    EXPECT_EQ(OutputLines().back(),
              "TypeError: send_command() takes at least 2 arguments (1 given)");
    // The result is the wait status, which holds the exit code in its second byte: 3 becomes 768.
    EXPECT_EQ(Call("run", "exit 3"), std::to_string(3 << 8));
    EXPECT_EQ(Call("rename_badly"), "None");
    EXPECT_EQ(Call("from_a_thread"), "send_command works only on the editor's main thread");

    // A rename that cannot happen leaves the file it was to replace.
    EXPECT_EQ(Call("rename", (m_folder.Path() + "/missing.txt|" + to).c_str()), "0");
    EXPECT_EQ(ReadAll(to), "old");
    EXPECT_EQ(Call("rename", (from + "|" + to).c_str()), "1");
    EXPECT_EQ(ReadAll(to), "new");
    EXPECT_FALSE(std::filesystem::exists(from));
}

// Bytes that are not UTF-8 reach a script as lone surrogates and come back as the same bytes.
TEST_F(PythonBridgeTest, EveryByteSurvivesARoundTripThroughAScript)
{
    StartBridge(ProgramWithStartup(
        "def same(text): return text\n"
        "def length(text): return len(text)\n"));
    std::string bytes;
    // The count starts at 1 because a NUL would end the C string. The bytes rise, so no lead byte
    // is followed by one that continues it, and each of the 255 is one character; the 5 bytes
    // added after them make 2, 257 in all.
    for (int c = 1; c < 256; ++c) {
        bytes += static_cast<char>(c);
    }
    bytes += "\xc3\xa9\xe2\x82\xac";  // é and € in UTF-8: one character each
    EXPECT_EQ(Call("same", bytes.c_str()), bytes);
    EXPECT_EQ(Call("length", bytes.c_str()), std::to_string(255 + 2));
}

TEST_F(PythonBridgeTest, HoldingTheInterruptKeyStopsAScriptStuckInALoop)
{
    StartBridge(ProgramWithStartup(
        "def spin():\n"
        "    while True:\n"
        "        pass\n"
        "def quick(): return 'done'\n"));
    // The bridge reads this flag through the function StartBridge gave it, so the key counts as
    // held during both calls. The loop in spin has no end of its own and returns through the
    // interrupt alone.
    m_interruptKeyHeld = true;
    // Not before a second has passed: a quick function is never interrupted.
    EXPECT_EQ(Call("quick"), "done");
    EXPECT_EQ(Call("spin"), "nothing");
    EXPECT_EQ(OutputLines().back(), "KeyboardInterrupt");
    m_interruptKeyHeld = false;
    EXPECT_EQ(Call("quick"), "done");
}

}  // namespace

namespace {

// A script asks the user through the command line, and the answer comes back as a call of its
// function TakeInputResponse.
TEST_F(PythonBridgeTest, AScriptAsksThroughTheCommandLineAndItsResponseFunctionGetsTheAnswer)
{
    StartBridge(ProgramWithStartup(
        "import editor\n"
        "answered = None\n"
        "def ask(): editor.send_command('CommandLine', 'TakeInput', \"prompt='Name:'\")\n"
        "def TakeInputResponse(text):\n"
        "    global answered\n"
        "    answered = text\n"
        "def answer(): return answered\n"));
    // The script doesn't wait: ask returns before a key is typed. The letters then go to the
    // command line one at a time, and EditBoxReturn hands the finished text to TakeInputResponse.
    Call("ask");
    for (const char* typed : {"A", "d", "a"}) {
        SendCommandAndDiscard("test", "CommandLine", "insert_text", typed);
    }
    SendCommandAndDiscard("test", "CommandLine", "EditBoxReturn", nullptr);
    EXPECT_EQ(Call("answer"), "Ada");
}

}  // namespace
