/*
 * Runs a CommandSender against a fake widget tree and receivers that answer with their own names,
 * to check where a command goes, what is recorded and who frees the answer. A send looks among the
 * widgets, then the registered receivers, records the command and then runs the handler. Handlers
 * log into a global list, and the fake recorder compares its own length with that list to prove
 * the order. The closing tests cover releasing results and turning integers into text.
 */
#include "command/command_sender.h"
#include "lib/debug_utils.h"
#include "lib/string_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Delivery {
    std::string receiver, sender, command, arguments;
};

struct Recorded {
    std::string sender, object, command, arguments;
};

// Shared by the receivers, in the order their handlers were entered. It outlives a test, so the
// fixture empties it.
std::vector<Delivery> g_deliveries;

// A std::string must not be built from a null pointer. In the logs, null and empty arguments
// therefore look the same.
std::string OrEmpty(const char* text)
{
    return text ? text : "";
}

// Answers every command with a copy of its own name; "nested" sends one more command first.
class EchoReceiver : public CommandReceiver
{
public:
    EchoReceiver(const char* name, CommandSender& router)
        : CommandReceiver(name), m_router(router)
    {
    }

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override
    {
        // Logged before the nested send, so the outer delivery comes first and the recorder's
        // count check holds for the inner command too.
        g_deliveries.push_back({GetName(), sender, command, OrEmpty(arguments)});
        if (StringEqualsNoCase(command, "nested")) {
            // The answer to the nested command belongs to this handler, which has to release it.
            DeleteCommandResult(m_router.SendCommand(GetName(), "Settings", "inner", "x=1"));
        }
        return StrDup(GetName());
    }

private:
    CommandSender& m_router;
};

class FakeWidgetTree : public WidgetDirectory, public CommandRecorder
{
public:
    CommandReceiver* FindWidget(const char* name) override
    {
        for (CommandReceiver* widget : m_widgets) {
            if (StringEqualsNoCase(widget->GetName(), name)) {
                return widget;
            }
        }
        return nullptr;
    }
    CommandRecorder* FindCommandHistory() override { return m_hasHistory ? this : nullptr; }

    void RecordCommand(const char* sender, const char* object, const char* command,
                       const char* arguments) override
    {
        // Recording happens before the receiver runs.
        EXPECT_EQ(m_recorded.size(), g_deliveries.size());
        // For a nested send the check above compares 1 with 1: the outer command is already
        // recorded and its handler has been entered.
        m_recorded.push_back({sender, object, command, OrEmpty(arguments)});
    }

    // Borrowed pointers: a receiver put here has to live until the last send of its test.
    std::vector<CommandReceiver*> m_widgets;
    std::vector<Recorded> m_recorded;
    bool m_hasHistory = true;
};

class CommandSenderTest : public testing::Test
{
protected:
    CommandSenderTest()
    {
        g_deliveries.clear();
        m_router.SetWidgetDirectory(&m_tree);
    }

    std::string Send(const char* object, const char* command = "Go", const char* arguments = nullptr)
    {
        // The text is copied into the returned string before the owner frees the result; a null
        // result reads as "(null)".
        OwnedCommandResult result(m_router.SendCommand("Test", object, command, arguments));
        return result ? result.get() : "(null)";
    }

    CommandSender m_router;
    FakeWidgetTree m_tree;
};

}  // namespace

TEST_F(CommandSenderTest, FindsWidgetsFirstThenRegisteredReceiversIgnoringCase)
{
    EchoReceiver firstSettings("Settings", m_router);
    EchoReceiver secondSettings("SETTINGS", m_router);
    EchoReceiver registeredStatus("StatusBar", m_router);
    EchoReceiver widgetStatus("statusbar", m_router);
    m_router.RegisterReceiver(&firstSettings);
    m_router.RegisterReceiver(&secondSettings);
    m_router.RegisterReceiver(&registeredStatus);
    m_tree.m_widgets.push_back(&widgetStatus);

    EXPECT_EQ(Send("settings"), "Settings");    // the first of two with one name, ever
    EXPECT_EQ(Send("STATUSBAR"), "statusbar");  // a widget wins over a receiver of its name
    EXPECT_EQ(Send("Nobody"), "(null)");

    ASSERT_EQ(m_tree.m_recorded.size(), 2u);  // nothing answered "Nobody": not recorded
    // The object is recorded as the sender spelled it, not as the widget names itself.
    EXPECT_EQ(m_tree.m_recorded[1].object, "STATUSBAR");
}

TEST_F(CommandSenderTest, RecordsEveryDeliveredCommandBeforeItRunsNestedOnesIncluded)
{
    EchoReceiver settings("Settings", m_router);
    EchoReceiver script("Script", m_router);
    m_router.RegisterReceiver(&settings);
    m_router.RegisterReceiver(&script);

    Send("Script", "nested", "a b");

    ASSERT_EQ(m_tree.m_recorded.size(), 2u);
    EXPECT_EQ(m_tree.m_recorded[0].sender, "Test");
    EXPECT_EQ(m_tree.m_recorded[0].command, "nested");
    EXPECT_EQ(m_tree.m_recorded[0].arguments, "a b");
    EXPECT_EQ(m_tree.m_recorded[1].sender, "Script");
    EXPECT_EQ(m_tree.m_recorded[1].object, "Settings");
    EXPECT_EQ(m_tree.m_recorded[1].arguments, "x=1");
    ASSERT_EQ(g_deliveries.size(), 2u);
    EXPECT_EQ(g_deliveries[1].receiver, "Settings");
}

TEST_F(CommandSenderTest, MissingCommandHistoryIsAFatalAssertionAndNoStillDelivers)
{
    EchoReceiver settings("Settings", m_router);
    m_router.RegisterReceiver(&settings);
    m_tree.m_hasHistory = false;
    ClearMessageDialogAnswers();
    // No to the question about quitting lets the send go on without a recorder.
    QueueMessageDialogAnswer(ResultNo);

    EXPECT_EQ(Send("Settings"), "Settings");

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Serious Error");
    EXPECT_EQ(shown[0].text,
              "CommandSender::SendCommand: command view window not found\nDo you want to quit?");
    // Answering No silenced later assertions through this global, which would otherwise carry over
    // into other tests.
    g_releaseAssertsSilenced = false;
}

TEST(CommandResult, NothingIsNeverFreedAndEveryOtherResultIs)
{
    // Under the address sanitiser a wrong delete or a leak here fails the run.
    DeleteCommandResult(nullptr);
    DeleteCommandResult(g_nothing);
    DeleteCommandResult(StrDup("nothing"));
    // The owner goes out of scope here, so its deleter has to spare g_nothing as well.
    OwnedCommandResult held(g_nothing);
}

TEST(CommandResult, NewIntStringFitsEveryInt)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Its text
    // is the longest, 11 characters and the terminator.
    const std::pair<int, const char*> rows[] = {
        {0, "0"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& [value, expected] : rows) {
        OwnedCommandResult text(NewIntString(value));
        EXPECT_STREQ(text.get(), expected);
    }
}
