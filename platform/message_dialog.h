#pragma once

#include <string>
#include <vector>

enum class MessageDialogKind { YesNo = 0, YesNoCancel = 1, Ok = 2, OkCancel = 3 };

enum MessageDialogResult {
    ResultNotShown = -2,  // no box could be shown: no display, or a headless video driver
    ResultOther = -1,
    ResultAbort = 0,
    ResultCancel = 1,
    ResultNo = 2,
    ResultOk = 3,
    ResultRetry = 4,
    ResultYes = 5,
};

// A modal message box with the buttons of `kind` and no icon, owned by the main window once it
// exists. It blocks until answered and may be called before any window exists and from a thread
// other than the main one. The caption and text are also written to standard error, so a user
// without a display still reads them.
MessageDialogResult MessageDialog(const char* caption, const char* text, MessageDialogKind kind);

// The box is shown by a fresh start of the program, which does nothing else: a copy forked
// from the editor itself, which has several threads, can wait for ever for a lock another
// thread held at that moment. main() hands such a start here before anything else.
bool IsMessageBoxStart(int argc, const char* const* argv);
// Shows the box the arguments describe and ends the process with its answer.
[[noreturn]] void RunMessageBoxStart(int argc, const char* const* argv);

// Tests answer message boxes without a person: while answers are queued, each dialog takes the
// oldest one instead of showing a box, and is remembered for TakeAnsweredMessageDialogs.
struct AnsweredMessageDialog {
    std::string caption;
    std::string text;
    MessageDialogKind kind;
    MessageDialogResult answer;
};
void QueueMessageDialogAnswer(MessageDialogResult answer);
std::vector<AnsweredMessageDialog> TakeAnsweredMessageDialogs();
void ClearMessageDialogAnswers();

// Shows the fatal assertions and warnings of the diagnostics in message boxes: a fatal one
// ends the process on Yes and when no box can be shown. Installed once at start-up.
void ReportDiagnosticsInMessageBoxes();
