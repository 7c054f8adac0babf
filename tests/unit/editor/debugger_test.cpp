// The debugger panel against a stand-in for the script side: what it sends to "Script", how it
// reads the answers, and what it opens.

#include "editor/breakpoints_manager.h"
#include "editor/debugger.h"
#include "gui/status_bar.h"
#include "lib/string_utils.h"

#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Notes every command as "command" or "command arguments" and answers from a table.
class ScriptStandIn : public CommandReceiver
{
public:
    ScriptStandIn()
        : CommandReceiver("Script")
    {
        g_commandSender.RegisterReceiver(this);
    }
    ~ScriptStandIn() override { g_commandSender.UnregisterReceiver(this); }

    char* HandleCommand(const char*, const char* command, const char* arguments) override
    {
        m_sent.push_back(std::string(command) + (arguments ? std::string(" ") + arguments : ""));
        const auto answer = m_answers.find(command);
        return answer == m_answers.end() ? g_nothing : StrDup(answer->second.c_str());
    }

    std::vector<std::string> m_sent;
    std::map<std::string, std::string> m_answers;
};

class DebuggerTest : public DocViewManagerTest
{
protected:
    void Send(const char* command, const char* arguments = nullptr)
    {
        EXPECT_EQ(SendCommand("test", "Debugger", command, arguments), g_nothing);
    }

    ScriptStandIn m_script;
    Debugger m_debugger;
};

TEST_F(DebuggerTest, RunSendsEveryBreakpointBeforeRunAndThePausedPlaceIsOpened)
{
    const std::string program = File("a.py", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    m_debugger.Breakpoints().Toggle(8, program.c_str());
    m_debugger.Breakpoints().Toggle(2, program.c_str());
    m_script.m_answers = {{"IsRunning", "1"}};
    Send("Run");
    EXPECT_EQ(m_script.m_sent,
              (std::vector<std::string>{"Attach", "IsRunning", "SetBreakpoint " + program + ":2",
                                        "SetBreakpoint " + program + ":8", "Run"}));
    EXPECT_STREQ(m_debugger.StateName(), "Running");

    // The poll asks once a second, and only while attached.
    m_script.m_sent.clear();
    m_script.m_answers = {{"IsRunning", "0"}, {"GetPc", program + "@2"}};
    m_debugger.Poll(10.0);
    m_debugger.Poll(10.5);
    EXPECT_EQ(m_script.m_sent, (std::vector<std::string>{"IsRunning", "GetPc"}));
    EXPECT_STREQ(m_debugger.StateName(), "Paused");
    std::string file;
    int line = -1;
    EXPECT_TRUE(m_debugger.IsPausedAt(&file, &line));
    EXPECT_EQ(file, program);
    EXPECT_EQ(line, 2);

    // A step opens the file where the program stopped, at that line.
    m_script.m_answers["GetPc"] = program + "@3";
    Send("Step");
    EXPECT_EQ(CurrentPath(), program);
    EXPECT_EQ(m_dvm->GetCurrentView()->GetDocument().m_cursorY, 3);

    // A breakpoint toggled now reaches the running program.
    m_script.m_sent.clear();
    SendCommandAndDiscard("test", "BreakpointsManager", "ToggleBreakpoint", nullptr);
    SendCommandAndDiscard("test", "BreakpointsManager", "ToggleBreakpoint", nullptr);
    EXPECT_EQ(m_script.m_sent, (std::vector<std::string>{"SetBreakpoint " + program + ":3",
                                                         "ClearBreakpoint " + program + ":3"}));

    Send("Detach");
    EXPECT_STREQ(m_debugger.StateName(), "Not attached");
    m_script.m_sent.clear();
    m_debugger.Poll(20.0);
    EXPECT_TRUE(m_script.m_sent.empty());
}

TEST_F(DebuggerTest, APcAnswerWithoutAnAtSignKeepsThePcAndABadPlaceIsOnlyAStatusError)
{
    const std::string program = File("b.py", "1\n2\n");
    m_script.m_answers = {{"IsRunning", "0"}, {"GetPc", program + "@1"}};
    Send("Attach");
    EXPECT_EQ(CurrentPath(), program);
    EXPECT_EQ(m_dvm->GetCurrentView()->GetDocument().m_cursorY, 1);

    m_script.m_answers["GetPc"] = "somewhere";
    m_debugger.Poll(100.0);
    EXPECT_EQ(m_debugger.m_pcFile, program);
    EXPECT_EQ(m_debugger.m_pcLine, 1);

    // Neither a missing file nor a line past the end brings up a box.
    for (const std::string& pc : {m_folder.Path() + "/gone.py@1", program + "@40"}) {
        m_script.m_answers["GetPc"] = pc;
        Send("Step");
        EXPECT_TRUE(g_statusBar->m_isError) << pc;
    }
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
    std::string file;
    int line = 0;
    EXPECT_TRUE(m_debugger.IsPausedAt(&file, &line));
    EXPECT_EQ(line, 40);  // kept as the script said; the gutter draws no arrow past the end

    Send("ProgramEnded", "exit status 0");
    EXPECT_STREQ(m_debugger.StateName(), "Not attached");
    EXPECT_FALSE(m_debugger.IsPausedAt(&file, &line));
}

}  // namespace
