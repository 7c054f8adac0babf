/*
 * Drives ReleaseAssert and ReleaseWarning with scripted message box answers and checks which boxes
 * were shown. A test queues its answer first, makes the failing call, then takes the recorded
 * boxes. The answers and the silenced flag are global, so the fixture clears both after each test.
 */
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DiagnosticsTest : public testing::Test
{
protected:
    DiagnosticsTest() { ClearMessageDialogAnswers(); }
    ~DiagnosticsTest() override
    {
        ClearMessageDialogAnswers();
        // A No answer sets this flag; left set, it would keep a later test's failing assertion
        // from showing a box or ending the process.
        g_releaseAssertsSilenced = false;
    }
};

void AssertAnswered(MessageDialogResult answer)
{
    // Queued inside the helper because EXPECT_EXIT runs its statement in a child process, so the
    // parent's queue stays untouched.
    QueueMessageDialogAnswer(answer);
    ReleaseAssert(false, "Line %d of '%s' is bad", 7, "keys.txt");
}

}  // namespace

TEST_F(DiagnosticsTest, FatalAssertionEndsTheProcessOnYesAndWhenNobodyCanAnswer)
{
    EXPECT_EXIT(AssertAnswered(ResultYes), testing::ExitedWithCode(255), "");
    // Headless: the box cannot be shown, the text goes to standard error and the process ends.
    EXPECT_EXIT(ReleaseAssert(false, "Home directory '%s' is gone", "/x"),
                testing::ExitedWithCode(255), "Serious Error\nHome directory '/x' is gone\n"
                                              "Do you want to quit\\?");
}

TEST_F(DiagnosticsTest, FatalAssertionAnsweredNoGoesOnAndSilencesLaterOnes)
{
    ReleaseAssert(true, "never shown");
    AssertAnswered(ResultNo);
    // No answer is queued for this call: were it not silenced, it would end the process.
    ReleaseAssert(false, "silenced");

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Serious Error");
    EXPECT_EQ(shown[0].text, "Line 7 of 'keys.txt' is bad\nDo you want to quit?");
    EXPECT_EQ(shown[0].kind, MessageDialogKind::YesNo);
}

TEST_F(DiagnosticsTest, LongFatalMessageKeepsTheQuestion)
{
    const std::string longText(3000, 'x');
    QueueMessageDialogAnswer(ResultNo);
    ReleaseAssert(false, "%s", longText.c_str());

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // The message is cut, not the question: 1023 less the question's 21 characters leaves 1002 of
    // the 3000.
    EXPECT_EQ(shown[0].text.size(), 1023u);
    EXPECT_EQ(shown[0].text.substr(shown[0].text.size() - 21), "\nDo you want to quit?");
}

TEST_F(DiagnosticsTest, WarningShowsABoxAndGoesOn)
{
    QueueMessageDialogAnswer(ResultOk);
    ReleaseWarning(true, "never shown");
    ReleaseWarning(false, "Unknown setting '%s'", "Foo");

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].text, "Unknown setting 'Foo'");
    EXPECT_EQ(shown[0].kind, MessageDialogKind::Ok);
}
