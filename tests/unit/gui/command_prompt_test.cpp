#include "gui/command_prompt.h"
#include "gui/edit_box.h"
#include "gui/status_bar.h"

#include "lib/key_codes.h"
#include "unit/gui/main_layout_fixture.h"
#include "unit/gui/shipped_keys.h"

#include <gtest/gtest.h>

namespace {

class CommandPromptTest : public MainLayoutFixture
{
protected:
    CommandPromptTest() : m_line(Find<CommandPrompt>("CommandLine")) {}

    // Typed characters reach the focused widget as "insert_text", as the key bindings send them.
    static void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            const char one[2] = {*c, '\0'};
            SendCommandAndDiscard("KeyboardShortcutManager", "CommandLine", "insert_text", one);
        }
    }
    static void PressReturn() { Type("\r"); }

    CommandPrompt& m_line;
    RecordingWidget* m_asker = Adopt<RecordingWidget>("Asker", m_gui.get());
};

TEST_F(CommandPromptTest, StartsHiddenAndTheTakeInputCommandAsksWithTheSendersName)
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

    Type("x");  // replaces the selection
    PressReturn();
    ASSERT_FALSE(m_asker->m_received.empty());
    EXPECT_EQ(m_asker->m_received.back(), "CommandLine:TakeInputResponse:x");
    EXPECT_FALSE(m_line.IsWaiting());
    EXPECT_TRUE(m_line.IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);  // back to the document
    g_commandSender.UnregisterReceiver(m_asker);
}

TEST_F(CommandPromptTest, AnEmptyLineStillAnswersAndClosingAnswersNothing)
{
    g_commandSender.RegisterReceiver(m_asker);
    ASSERT_TRUE(m_line.TakeInput("Goto line:", "", "Asker", "GotoLine"));
    EXPECT_FALSE(m_line.TakeInput("Again:", "", "Asker", "GotoLine"));
    EXPECT_STREQ(g_statusBar->m_message, "Already waiting for input");
    PressReturn();
    ASSERT_EQ(m_asker->m_received.size(), 1u);
    EXPECT_EQ(m_asker->m_received[0], "CommandLine:GotoLine:");

    ASSERT_TRUE(m_line.TakeInput("Goto line:", "12", "Asker", "GotoLine"));
    SendCommandAndDiscard("test", "CommandLine", "Close", nullptr);
    EXPECT_EQ(m_asker->m_received.size(), 1u);
    EXPECT_TRUE(m_line.IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);
    // Enter with nothing asked is not the line's business.
    EXPECT_EQ(m_line.HandleCommand("EditBox", "EditBoxReturn", nullptr), nullptr);
    g_commandSender.UnregisterReceiver(m_asker);
}

// The prompt with the shipped key bindings, keys pressed as a user presses them.
class CommandLineKeysTest : protected ShippedKeys, public CommandPromptTest
{
protected:

    // Down in one frame, up in the next.
    void Tap(int code)
    {
        PressKey(code);
        Step();
        Step();
    }
};

TEST_F(CommandLineKeysTest, DeleteRemovesTheSelectionOrTheCharacterAfterTheCursor)
{
    ASSERT_TRUE(m_line.TakeInput("Find:", "old", "Asker", "Find"));
    Step();
    ASSERT_EQ(m_gui->m_focus, &m_line);
    const EditBox& box = m_line.GetEditBox();

    Tap(KeyCode::Delete);  // the initial text is selected
    EXPECT_EQ(box.m_text, "");
    Type("abcd");
    Tap(KeyCode::Home);
    Tap(KeyCode::Delete);
    EXPECT_EQ(box.m_text, "bcd");
    Tap(KeyCode::Right);
    Tap(KeyCode::Delete);
    EXPECT_EQ(box.m_text, "bd");
    EXPECT_EQ(box.m_cursor, 1);
    Tap(KeyCode::End);
    Tap(KeyCode::Delete);
    EXPECT_EQ(box.m_text, "bd");
}

}  // namespace
