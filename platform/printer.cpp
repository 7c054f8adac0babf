#include "platform/printer.h"

#include <iterator>

namespace {

PrintDialogFunction& InstalledDialog()
{
    static PrintDialogFunction dialog;
    return dialog;
}

}  // namespace

void SetPrintDialog(PrintDialogFunction dialog)
{
    InstalledDialog() = std::move(dialog);
}

bool ShowPrintDialog(const char* documentName, PrintChoice& choice, bool* shown)
{
    *shown = static_cast<bool>(InstalledDialog());
    return *shown && InstalledDialog()(documentName, choice);
}

const char* PrintErrorText(int code)
{
    static const char* const kTexts[] = {
        "No error",
        "Print already in progress",
        "User canceled",
        "No default printer found",
        "Could not create printer device context",
        "Could not start print job",
        "Could not start page",
    };
    if (code < 0 || code >= static_cast<int>(std::size(kTexts))) {
        return "Unknown print error";
    }
    return kTexts[code];
}
