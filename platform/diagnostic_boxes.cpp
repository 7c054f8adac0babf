/*
 * Shows diagnostics in message boxes once ReportDiagnosticsInMessageBoxes has installed
 * ShowInMessageBox as the reporter.
 */
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

namespace {

bool ShowInMessageBox(const char* caption, const char* text, bool question)
{
    const MessageDialogResult answer =
        MessageDialog(caption, text, question ? MessageDialogKind::YesNo : MessageDialogKind::Ok);
    // ResultNotShown counts as a yes.
    return answer == ResultYes || answer == ResultNotShown;
}

}  // namespace

void ReportDiagnosticsInMessageBoxes()
{
    SetDiagnosticReporter(ShowInMessageBox);
}
