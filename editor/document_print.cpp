/*
 * Prints a document by copying its lines and tab size up front, then feeding the copy to the
 * shared printer line by line. Whenever a slice of layout time is used up, the loop updates a
 * progress box, which keeps the window alive and tells whether the user cancelled. The document is
 * not touched after the copy, so commands run meanwhile cannot disturb the job. BeginPrint comes
 * first, then the lines, then EndPrint or CancelPrint.
 */
#include "editor/document_print.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/document_command_support.h"
#include "gui/progress_box.h"
#include "lib/hi_res_time.h"
#include "platform/printer.h"
#include "platform/windows_1252.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Seconds of laying out between two passes of the main loop.
constexpr double kSlice = 0.03;

void ShowPrintError(int code)
{
    std::string text = PrintErrorText(code);
    if (!g_printer.ErrorDetail().empty()) {
        text += " (" + g_printer.ErrorDetail() + ")";
    }
    ShowStatusError("Print error: %s", text.c_str());
}

// The lines as UTF-8, copied: the passes of the main loop during the print may run commands
// that change or close the document.
std::vector<std::string> CopyLines(Document& doc)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(doc.GetNumLines()));
    for (int y = 0; y < doc.GetNumLines(); ++y) {
        const std::string_view line = doc.GetLine(y);
        lines.push_back(doc.m_encoding == Document::Encoding::Utf8 ? std::string(line)
                                                                   : Windows1252ToUtf8(line));
    }
    return lines;
}

}  // namespace

void PrintDocument(Document& doc)
{
    if (g_prefsManager) {
        g_printer.m_faceName = g_prefsManager->GetString("MainFontName");
    }
    // Cancelling the dialog comes back as a code of its own, so it is reported as a plain message
    // and not as an error.
    int code = g_printer.BeginPrint(doc.GetFilename());
    if (code == PrintError::Canceled) {
        ShowStatusMessage("Print canceled");
        return;
    }
    if (code != PrintError::None) {
        ShowPrintError(code);
        return;
    }
    const std::vector<std::string> lines = CopyLines(doc);
    const int tabSize = GetTabSize(doc);
    std::unique_ptr<ProgressBox> progress;
    double nextPass = GetHighResTime() + kSlice;
    for (size_t i = 0; i < lines.size(); ++i) {
        g_printer.PrintLine(lines[i], tabSize);
        if (GetHighResTime() < nextPass) {
            continue;
        }
        if (!progress) {
            progress = std::make_unique<ProgressBox>(
                std::vector<std::string>{"", "Press Escape to cancel"});
        }
        progress->SetLine(0, "Printing page " + std::to_string(g_printer.PageNumber()));
        // The index stays below the line count, so this never reaches 100: index 50 of 200 lines
        // gives 25. An empty document skips the loop and with it a division by zero.
        if (progress->Update(static_cast<int>(i * 100 / lines.size()))) {
            g_printer.CancelPrint();
            ShowStatusMessage("Print canceled");
            return;
        }
        // The clock is read again after the update, so time spent drawing is not taken from the
        // next slice of layout.
        nextPass = GetHighResTime() + kSlice;
    }
    progress.reset();
    code = g_printer.EndPrint();
    if (code != PrintError::None) {
        ShowPrintError(code);
        return;
    }
    ShowStatusMessage("Print job sent");
}
