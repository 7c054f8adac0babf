/*
 * Asks how to print a document and holds the caller until there is an answer. RunPrintDialog makes
 * the dialog modal and runs nested passes of the main loop until m_answered is set. During those
 * passes Advance routes the mouse and keys to the focused field, and Print or Enter leads to
 * Accept while Cancel or Esc leads to Cancel. Accept checks the fields one by one; a failure
 * leaves a message in m_error, moves the focus to the field at fault and keeps the dialog open.
 * The caller's PrintChoice supplies the starting values and is overwritten only when the dialog is
 * accepted.
 */
#include "gui/print_dialog.h"

#include "command/command_result.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/text_button.h"
#include "gui/tick_box.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"
#include "system/file_helpers.h"
#include "system/file_path.h"

#include <cstdlib>

namespace {

constexpr int kWidth = 480;
constexpr int kPadding = 12;
constexpr int kLabelWidth = 70;
constexpr int kButtonWidth = 80;
// Accept's complaint and Render's hint spell this limit out as text, so all three change together.
constexpr int kMaxCopies = 999;

int RowHeight()
{
    // Four pixels more than the edit boxes that LayOut makes, which is the gap between rows.
    return g_propFont.m_charHeight + 10;
}

// The folder a PDF file named without one goes to: the saved document's, else the home folder.
std::string FolderFor(const std::string& documentName)
{
    // With a start position of 0, rfind looks at the first character only, so this asks whether
    // the name is an absolute path.
    if (documentName.rfind('/', 0) == 0) {
        const std::string folder = FilePath(documentName.c_str()).m_directory;
        // Drops the directory's closing "/", since callers add their own when joining. A document
        // in the root folder gives an empty string, which joins to "/name.pdf" correctly.
        return folder.substr(0, folder.size() - 1);
    }
    const char* home = getenv("HOME");
    // getenv answers null for an unset variable, and a std::string cannot be built from null.
    return home ? home : "";
}

// What follows the last "/": a saved document's file name, the number of an unsaved one.
std::string NameOf(const std::string& documentName)
{
    // Without a "/" the search gives npos, and npos + 1 wraps to 0, so the whole name is returned.
    return documentName.substr(documentName.find_last_of('/') + 1);
}

// The document's name with ".pdf" for its extension.
std::string PdfNameFor(const std::string& documentName)
{
    std::string name = NameOf(documentName);
    const size_t dot = name.find_last_of('.');
    // A dot in first place is part of the name: "report.txt" becomes "report.pdf", but ".profile"
    // becomes ".profile.pdf".
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name + ".pdf";
}

}  // namespace

// The height of 20 only stands until the first LayOut, which works out the real one from the font.
PrintDialog::PrintDialog(const char* documentName, const PrintChoice& choice)
    : Widget("PrintDialog", nullptr, kWidth, 20),
      m_choice(choice),
      m_title("Print '" + NameOf(documentName) + "'"),
      m_documentFolder(FolderFor(documentName))
{
    m_printer = std::make_unique<EditBox>("Printer", this);
    m_copies = std::make_unique<EditBox>("Copies", this);
    m_pages = std::make_unique<EditBox>("Pages", this);
    m_pdfPath = std::make_unique<EditBox>("PdfFile", this);
    m_printer->SetText(choice.printer.c_str());
    m_copies->SetText(std::to_string(choice.copies).c_str());
    // The page range in choice is not carried over; the field starts with the whole document.
    m_pages->SetText("all");
    const std::string pdfPath = choice.pdfPath.empty()
                                    ? m_documentFolder + "/" + PdfNameFor(documentName)
                                    : choice.pdfPath;
    m_pdfPath->SetText(pdfPath.c_str());
    m_toFile = std::make_unique<TickBox>("PrintToPdfFile", this);
    m_toFile->SetLabel("Print to a PDF file:");
    // Each print starts at the printer, whatever the last one chose.
    m_toFile->m_ticked = !choice.pdfPath.empty();
    m_printButton = std::make_unique<TextButton>("Print", this, "Print", -1);
    m_cancelButton = std::make_unique<TextButton>("Cancel", this, "Cancel", -1);
}

PrintDialog::~PrintDialog() = default;

// The order fixes the meaning of m_focused (0 printer, 1 copies, 2 pages, 3 PDF file): Accept sets
// these numbers directly and Tab steps through them.
std::vector<EditBox*> PrintDialog::Fields() const
{
    return {m_printer.get(), m_copies.get(), m_pages.get(), m_pdfPath.get()};
}

// Keep the names in step with HandleCommand, which acts on the same two.
bool PrintDialog::HandlesCommand(const char* command)
{
    return IsAmong(command, {"Print", "Cancel"});
}

char* PrintDialog::HandleCommand(const char*, const char* command, const char*)
{
    if (StringEqualsNoCase(command, "Print")) {
        Accept();
    } else if (StringEqualsNoCase(command, "Cancel")) {
        Cancel();
    } else {
        // Null tells the caller the command was not handled, while g_nothing means handled with no
        // result.
        return nullptr;
    }
    return g_nothing;
}

Widget* PrintDialog::GetWidgetByName(const char* name)
{
    if (StringEqualsNoCase(name, m_toFile->GetName())) {
        return m_toFile.get();
    }
    return Widget::GetWidgetByName(name);
}

// Collects the answers in a local choice, so m_choice stays as it was until every check has
// passed. Only then is m_answered set, which ends the loop in RunPrintDialog.
void PrintDialog::Accept()
{
    PrintChoice choice;
    choice.printer = m_printer->GetText();
    const std::string copies = m_copies->GetText();
    char* end = nullptr;
    const long count = strtol(copies.c_str(), &end, 10);
    // The whole text must be a number, so "12x" fails because strtol stops at the x. A number too
    // large for a long comes back as LONG_MAX and fails the upper limit.
    if (copies.empty() || *end != '\0' || count < 1 || count > kMaxCopies) {
        m_error = "'" + copies + "' is not a number of copies from 1 to 999";
        m_focused = 1;
        return;
    }
    choice.copies = static_cast<int>(count);
    if (!choice.pages.Parse(m_pages->GetText())) {
        m_error = "'" + m_pages->GetText() + "' is not a page range, such as all or 1-3,5";
        m_focused = 2;
        return;
    }
    // Without the tick pdfPath stays empty, and an empty path is what stands for printing to the
    // printer.
    if (m_toFile->m_ticked) {
        choice.pdfPath = m_pdfPath->GetText();
        if (choice.pdfPath.empty()) {
            m_error = "Name the PDF file";
            m_focused = 3;
            return;
        }
        // A name on its own goes beside the document.
        if (choice.pdfPath[0] != '/') {
            choice.pdfPath = m_documentFolder + "/" + choice.pdfPath;
        }
        // A file already there is replaced only when Print is asked for again with its name.
        if (FileExists(choice.pdfPath.c_str()) && choice.pdfPath != m_replaceConfirmed) {
            m_error = "'" + choice.pdfPath + "' exists: Print again to replace it";
            m_replaceConfirmed = choice.pdfPath;
            m_focused = 3;
            return;
        }
    }
    m_choice = std::move(choice);
    m_answered = true;
    m_accepted = true;
}

void PrintDialog::Cancel()
{
    m_answered = true;
    m_accepted = false;
}

// Places everything from the window's present size, so the dialog stays centred when the window
// changes. With a character height of 16, a row is 26, the buttons are 26 and the height is 24 +
// 182 + 26 = 232.
void PrintDialog::LayOut()
{
    const int row = RowHeight();
    const int boxHeight = g_propFont.m_charHeight + 6;
    const int buttonHeight = boxHeight + 4;
    // The title, five rows of fields, a row for a complaint, then the buttons.
    const int height = 2 * kPadding + 7 * row + buttonHeight;
    // Without a window manager the dialog's own size stands in, which puts it at (0, 0).
    const int clientWidth = g_windowManager ? g_windowManager->m_width : kWidth;
    const int clientHeight = g_windowManager ? g_windowManager->m_height : height;
    SetRect((clientWidth - kWidth) / 2, (clientHeight - height) / 2, kWidth, height);

    const int fieldLeft = m_left + kPadding + kLabelWidth;
    const int fieldWidth = kWidth - 2 * kPadding - kLabelWidth;
    int top = m_top + kPadding + row;
    m_printer->SetRect(fieldLeft, top, fieldWidth, boxHeight);
    top += row;
    m_copies->SetRect(fieldLeft, top, kButtonWidth, boxHeight);
    top += row;
    m_pages->SetRect(fieldLeft, top, fieldWidth, boxHeight);
    top += row;
    m_toFile->SetRect(m_left + kPadding, top + 3, 14, 14);
    top += row;
    m_pdfPath->SetRect(fieldLeft, top, fieldWidth, boxHeight);
    // Two rows: one for the PDF field just placed, one left free for the complaint that Render
    // draws there.
    top += 2 * row;
    m_cancelButton->SetRect(m_left + kWidth - kPadding - kButtonWidth, top, kButtonWidth, buttonHeight);
    // Placed from the Cancel button's left edge, so Cancel has to be placed first.
    m_printButton->SetRect(m_cancelButton->m_left - kPadding - kButtonWidth, top, kButtonWidth,
                           buttonHeight);
}

// Feeds this frame's typed characters to the box, one whole UTF-8 character at a time so that no
// multi-byte character is split. Enter accepts the dialog; if that succeeds the loop ends and
// anything typed after it is not inserted.
void PrintDialog::TypeInto(EditBox& box)
{
    const InputManager& input = *g_inputManager;
    for (int i = 0; i < input.m_numKeysTyped && !m_answered;) {
        const char* typed = reinterpret_cast<const char*>(input.m_keysTyped) + i;
        const int length = DecodeUtf8(typed, static_cast<size_t>(input.m_numKeysTyped - i)).length;
        i += length;
        if (typed[0] == '\r') {
            Accept();
            if (m_answered) {
                // The frame around the dialog's loop reads this frame's input once the dialog
                // is gone: the Enter that printed must not reach the document as well.
                g_inputManager->EatTypedChar('\r');
                g_keyDowns[KeyCode::Enter] = 0;
            }
        } else if (typed[0] != '\t') {
            DeleteCommandResult(box.HandleCommand(
                "PrintDialog", "insert_text", std::string(typed, static_cast<size_t>(length)).c_str()));
        }
    }
}

void PrintDialog::Advance()
{
    // Once answered, input is ignored but the layout is still done, so a further Render has proper
    // positions.
    if (!g_inputManager || m_answered) {
        LayOut();
        return;
    }
    // Before the layout places it again: the last frame's drawing spread it over its label,
    // which takes clicks too.
    m_toFile->Advance();
    LayOut();
    const InputManager& input = *g_inputManager;
    std::vector<EditBox*> fields = Fields();
    if (input.m_lmbClicked || input.m_lmbDoubleClicked) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i]->ContainsPoint(input.m_mouseX, input.m_mouseY)) {
                m_focused = i;
            }
        }
    }
    if (g_keyDowns[KeyCode::Tab]) {
        // The focus index is unsigned, so Shift+Tab steps forward by one less than the number of
        // fields: from 0, (0 + 3) % 4 gives 3.
        const size_t step = g_keys[KeyCode::Shift] ? fields.size() - 1 : 1;
        m_focused = (m_focused + step) % fields.size();
        fields[m_focused]->SelectAll();
    }
    // Chosen after the click and Tab handling, so the rest of this frame's keys go to the newly
    // focused field.
    EditBox& box = *fields[m_focused];
    const bool ctrl = g_keys[KeyCode::Ctrl] != 0;
    const bool shift = g_keys[KeyCode::Shift] != 0;
    // A null command marks a key that does nothing here without Ctrl; the loop below skips it.
    const struct {
        int key;
        const char* command;
    } keys[] = {
        {KeyCode::Left, ctrl ? "cursorWordLeft" : "cursorLeft"},
        {KeyCode::Right, ctrl ? "cursorWordRight" : "cursorRight"},
        {KeyCode::Home, "cursorHome"},
        {KeyCode::End, "cursorEnd"},
        {KeyCode::Delete, "delete"},
        {'V', ctrl ? "paste" : nullptr},
        {'A', ctrl ? "selectAll" : nullptr},
    };
    for (const auto& key : keys) {
        if (g_keyDowns[key.key] && key.command) {
            DeleteCommandResult(box.HandleCommand("PrintDialog", key.command, shift ? "select=true" : ""));
        }
    }
    // With Ctrl held, typed characters are not inserted, so a shortcut such as Ctrl+V cannot also
    // leave a letter in the field.
    if (!ctrl) {
        TypeInto(box);
    }
    box.Update();
    m_printButton->Advance();
    m_cancelButton->Advance();
    // On the key's release, so that the release does not reach whatever comes next.
    if (g_keyUps[KeyCode::Esc]) {
        // Coming after the typing and the buttons, this overrides a Print accepted in the same
        // pass.
        Cancel();
        g_keyUps[KeyCode::Esc] = 0;
    }
}

void PrintDialog::Render()
{
    if (!g_guiManager || !g_windowManager) {
        return;
    }
    const Colour* palette = g_guiManager->m_colours;
    g_windowManager->SetClipRect(m_left, m_top, m_width, m_height);
    g_guiManager->FillBackground(m_left, m_top, m_width, m_height, true);
    DrawOutlineBox(m_left, m_top, m_width, m_height, palette[GuiColour::FrameContrast3]);

    const int row = RowHeight();
    const int labelLeft = m_left + kPadding;
    SetTextColour(palette[GuiColour::TextNormal]);
    DrawTextLeft(g_propFont, static_cast<float>(labelLeft), static_cast<float>(m_top + kPadding),
                 "%s", m_title.c_str());
    const char* labels[] = {"Printer:", "Copies:", "Pages:"};
    for (int i = 0; i < 3; ++i) {
        // Label i sits i + 1 rows below the title, matching the first three fields in LayOut; a
        // change of row order there has to be made here too.
        DrawTextLeft(g_propFont, static_cast<float>(labelLeft),
                     static_cast<float>(m_top + kPadding + (i + 1) * row + 2), "%s", labels[i]);
    }
    const Colour dimmed = palette[GuiColour::FrameContrast1];
    SetTextColour(dimmed);
    DrawTextLeft(g_propFont, static_cast<float>(m_copies->m_left + m_copies->m_width + kPadding),
                 static_cast<float>(m_copies->m_top + 2), "1 to 999");
    if (m_printer->m_text.empty()) {
        DrawTextLeft(g_propFont, static_cast<float>(m_printer->m_left + 8),
                     static_cast<float>(m_printer->m_top + 2), "No default printer found");
    }
    std::vector<EditBox*> fields = Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i]->Draw(i == m_focused);
    }
    m_toFile->Render();
    if (!m_error.empty()) {
        SetTextColour(palette[GuiColour::TextKeyword]);
        // Uses the free row that LayOut keeps between the PDF field and the buttons.
        DrawTextLeft(g_propFont, static_cast<float>(labelLeft),
                     static_cast<float>(m_pdfPath->m_top + row + 2), "%s", m_error.c_str());
    }
    m_printButton->Render();
    m_cancelButton->Render();
}

// Returns true when the user chose to print, with the answers in choice; on Cancel choice is left
// untouched.
bool RunPrintDialog(const char* documentName, PrintChoice& choice)
{
    PrintDialog dialog(documentName, choice);
    if (g_guiManager) {
        g_guiManager->SetModal(&dialog);
    }
    while (!dialog.m_answered) {
        // A pass that returns false counts as Cancel, since otherwise the loop would have no way
        // to end.
        if (!RunNestedLoopPass()) {
            dialog.Cancel();
        }
    }
    // The manager holds a pointer to this local dialog, so it must be cleared before returning.
    // The comparison leaves alone another modal widget that has taken its place.
    if (g_guiManager && g_guiManager->m_modal == &dialog) {
        g_guiManager->SetModal(nullptr);
    }
    if (dialog.m_accepted) {
        choice = dialog.m_choice;
    }
    return dialog.m_accepted;
}
