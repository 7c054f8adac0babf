/*
 * Tests the command line that asks the user for a value and sends it back to whichever widget
 * asked. Questions arrive as a "TakeInput" command or a direct TakeInput call, typed characters go
 * in as commands, and a carriage return sends the answer to the asker by name. The asker must
 * therefore be registered with g_commandSender before an answer is due, and each test unregisters
 * it before the fixture goes away.
 */
#include "gui/edit_box.h"
#include "gui/status_bar.h"
#include "script/command_line.h"

#include "unit/gui/main_layout_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedArgument, ValuesEndAtAQuote)
{
    // The key may be given with or without its opening quote. Leading spaces in the value are
    // dropped, a missing closing quote lets the value run to the end, and a missing value or null
    // arguments give an empty string.
    const struct {
        const char* arguments;
        const char* key;
        const char* value;
    } cases[] = {
        {"prompt='Find:' initialText='abc'", "prompt", "Find:"},
        {"prompt='Find:' initialText='abc'", "initialText='", "abc"},
        {"prompt=\"  Go to:\"", "prompt", "Go to:"},
        {"prompt='unfinished", "prompt", "unfinished"},
        {"Name:", "prompt", ""},
        {nullptr, "prompt", ""},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(GetQuotedArg(item.arguments, item.key), item.value)
            << (item.arguments ? item.arguments : "(none)") << " / " << item.key;
    }
}

class CommandLineTest : public MainLayoutFixture
{
protected:
    CommandLineTest() : m_line(Find<CommandLine>("CommandLine")) {}

    // Typed characters reach the focused widget as "insert_text", as the key bindings send them.
    static void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            // Commands carry zero-ended text, so each character goes in a string of its own. This
            // suits ASCII only, as a longer UTF-8 character would be split.
            const char one[2] = {*c, '\0'};
            SendCommandAndDiscard("KeyboardShortcutManager", "CommandLine", "insert_text", one);
        }
    }
    static void PressReturn() { Type("\r"); }

    CommandLine& m_line;
    RecordingWidget* m_asker = Adopt<RecordingWidget>("Asker", m_gui.get());
};

TEST_F(CommandLineTest, StartsHiddenAndTheTakeInputCommandAsksWithTheSendersName)
{
    EXPECT_TRUE(m_line.IsHidden());
    g_commandSender.RegisterReceiver(m_asker);

    SendCommandAndDiscard("Asker", "CommandLine", "TakeInput", "prompt='Find:' initialText='abc'");
    EXPECT_FALSE(m_line.IsHidden());
    EXPECT_EQ(m_gui->m_focus, &m_line);
    EXPECT_EQ(m_line.GetPrompt(), "Find:");
    EXPECT_EQ(m_line.GetEditBox().m_text, "abc");
    EXPECT_EQ(m_line.GetEditBox().m_anchor, 0);  // the whole initial text is selected
    EXPECT_EQ(m_line.GetEditBox().m_cursor, 3);

    // Asking again while waiting is an error and changes nothing.
    SendCommandAndDiscard("Other", "CommandLine", "TakeInput", "Name:");
    EXPECT_STREQ(g_statusBar->m_message, "Already busy taking input");
    EXPECT_EQ(m_line.GetPrompt(), "Find:");

    // With anchor 0 and cursor 3 all of "abc" is selected, so the answer is "x" and not "abcx".
    Type("x");  // replaces the selection
    PressReturn();
    ASSERT_FALSE(m_asker->m_received.empty());
    // Recorded as sender, command and argument. A question asked by command is answered with
    // "TakeInputResponse", while a direct call names its own reply command, such as "GotoLine".
    EXPECT_EQ(m_asker->m_received.back(), "CommandLine:TakeInputResponse:x");
    EXPECT_FALSE(m_line.IsWaiting());
    EXPECT_TRUE(m_line.IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);  // back to the document
    g_commandSender.UnregisterReceiver(m_asker);
}

TEST_F(CommandLineTest, AnEmptyLineStillAnswersAndClosingAnswersNothing)
{
    g_commandSender.RegisterReceiver(m_asker);
    ASSERT_TRUE(m_line.TakeInput("Goto line:", "", "Asker", "GotoLine"));
    EXPECT_FALSE(m_line.TakeInput("Again:", "", "Asker", "GotoLine"));
    EXPECT_STREQ(g_statusBar->m_message, "Already waiting for input");
    // The refused second question must leave the first intact: Enter still answers it, with an
    // empty argument.
    PressReturn();
    ASSERT_EQ(m_asker->m_received.size(), 1u);
    EXPECT_EQ(m_asker->m_received[0], "CommandLine:GotoLine:");

    ASSERT_TRUE(m_line.TakeInput("Goto line:", "12", "Asker", "GotoLine"));
    SendCommandAndDiscard("test", "CommandLine", "Close", nullptr);
    // Still only the earlier answer: closing discards the "12" without telling the asker.
    EXPECT_EQ(m_asker->m_received.size(), 1u);
    EXPECT_TRUE(m_line.IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);
    // Enter with nothing asked is not the line's business.
    EXPECT_EQ(m_line.HandleCommand("EditBox", "EditBoxReturn", nullptr), nullptr);
    g_commandSender.UnregisterReceiver(m_asker);
}

}  // namespace
