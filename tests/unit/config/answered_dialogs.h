#pragma once

#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

#include <functional>
#include <vector>

// Runs `action` with every message box it raises answered by `answer`, and gives the boxes in
// the order they came up. A fatal assertion answered No silences the later ones, so each call
// starts and ends with assertions live again.
inline std::vector<AnsweredMessageDialog> AnsweringDialogs(MessageDialogResult answer,
                                                           const std::function<void()>& action)
{
    ClearMessageDialogAnswers();
    g_releaseAssertsSilenced = false;
    for (int i = 0; i < 16; ++i) {
        QueueMessageDialogAnswer(answer);
    }
    action();
    std::vector<AnsweredMessageDialog> shown = TakeAnsweredMessageDialogs();
    ClearMessageDialogAnswers();
    g_releaseAssertsSilenced = false;
    return shown;
}
