/*
 * Checks dialogs with queued answers in place of a user; the queue lives outside the tests, so
 * each one clears it before use.
 */
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

TEST(MessageDialog, QueuedAnswersAreTakenInOrderAndRecorded)
{
    ClearMessageDialogAnswers();
    QueueMessageDialogAnswer(ResultNo);
    QueueMessageDialogAnswer(ResultCancel);

    EXPECT_EQ(MessageDialog("First", "one", MessageDialogKind::YesNo), ResultNo);
    EXPECT_EQ(MessageDialog("Second", "two", MessageDialogKind::YesNoCancel), ResultCancel);

    const auto answered = TakeAnsweredMessageDialogs();
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0].caption, "First");
    EXPECT_EQ(answered[0].text, "one");
    EXPECT_EQ(answered[1].kind, MessageDialogKind::YesNoCancel);
    // The take above also emptied the record, so a second take finds nothing.
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
}

TEST(MessageDialog, HeadlessWithoutQueuedAnswerReportsNotShownAtOnce)
{
    ClearMessageDialogAnswers();
    EXPECT_EQ(MessageDialog("Caption", "text", MessageDialogKind::Ok), ResultNotShown);
}
