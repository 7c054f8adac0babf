#pragma once

#include "gui/widget.h"
#include "platform/printer.h"

#include <memory>
#include <string>
#include <vector>

class EditBox;
class TextButton;
class TickBox;

// The print dialog: a box centred in the window, modal while it is open, with the printer (a
// name or an ipp:// URI), the number of copies, the pages and the choice of a PDF file instead.
// Enter or "Print" checks the choices and closes it with them; Esc or "Cancel" closes it with
// nothing. Tab and Shift+Tab, or a click, move between the fields.
class PrintDialog : public Widget
{
public:
    // Starts from `choice`; a PDF file is offered beside the document, named after it (in the
    // home folder for an unsaved document).
    PrintDialog(const char* documentName, const PrintChoice& choice);
    ~PrintDialog() override;

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    Widget* GetWidgetByName(const char* name) override;
    void Advance() override;
    void Render() override;

    // Checks the fields; with them all sound, m_choice holds them and the dialog is answered.
    void Accept();
    void Cancel();

    bool m_answered = false;
    bool m_accepted = false;
    PrintChoice m_choice;
    std::string m_error;  // why the last Accept did not close the dialog

    std::unique_ptr<EditBox> m_printer;
    std::unique_ptr<EditBox> m_copies;
    std::unique_ptr<EditBox> m_pages;
    std::unique_ptr<EditBox> m_pdfPath;
    std::unique_ptr<TickBox> m_toFile;
    std::unique_ptr<TextButton> m_printButton;
    std::unique_ptr<TextButton> m_cancelButton;
    size_t m_focused = 0;  // into Fields()

private:
    std::vector<EditBox*> Fields() const;
    void LayOut();
    void TypeInto(EditBox& box);

    std::string m_title;
    std::string m_documentFolder;
    // The PDF file the user was told exists; asking again with it replaces it.
    std::string m_replaceConfirmed;
};

// Shows the dialog modally, running passes of the main loop until the user answers; fills in
// `choice` and returns true when the user chose Print. Installed with SetPrintDialog.
bool RunPrintDialog(const char* documentName, PrintChoice& choice);
