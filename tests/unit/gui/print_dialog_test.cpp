/*
 * Answers a modal PrintDialog with simulated keys, text and clicks, then checks its flags, its
 * error text and the PrintChoice it leaves. Open builds the dialog and hands it to the GuiManager;
 * the input helpers run frames after what they send, so the dialog has dealt with it before the
 * next check. Printing sets both m_answered and m_accepted, cancelling sets m_answered alone, and
 * a refused entry leaves both unset with the reason in m_error.
 */
#include "gui/print_dialog.h"

#include "gui/edit_box.h"
#include "gui/text_button.h"
#include "gui/tick_box.h"
#include "lib/key_codes.h"
#include "support/temporary_folder.h"
#include "unit/gui/controls_fixture.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// The dialog as the printer shows it, modal, answered with the keyboard and the mouse.
class PrintDialogTest : public ControlsFixture
{
protected:
    void Open(const char* printer)
    {
        PrintChoice choice;
        choice.printer = printer;
        m_dialog = std::make_unique<PrintDialog>("/home/user/notes.txt", choice);
        m_gui->SetModal(m_dialog.get());
        Frame(true);
    }
    // The GuiManager lets go of the dialog here, before m_dialog is destroyed with the members.
    ~PrintDialogTest() override { m_gui->SetModal(nullptr); }

    // Every frame draws, as the main loop's do: a tick box takes clicks on the label it drew.
    void Key(int code)
    {
        PressKey(code);
        Frame(true);
        Frame(true);
    }
    void Type(const char* text)
    {
        TypeText(text);
        Frame(true);
    }
    void Click(const Widget& widget)
    {
        // Aims at the middle of the widget. Press and release get a frame each, so the dialog sees
        // the button down before it sees it up.
        PressLeft(widget.m_left + widget.m_width / 2, widget.m_top + widget.m_height / 2);
        Frame(true);
        ReleaseLeft();
        Frame(true);
    }

    std::unique_ptr<PrintDialog> m_dialog;
};

TEST_F(PrintDialogTest, EnterPrintsWithTheDefaultPrinterAndEveryPage)
{
    Open("office");
    Type("\r");
    ASSERT_TRUE(m_dialog->m_answered);
    EXPECT_TRUE(m_dialog->m_accepted);
    EXPECT_EQ(m_dialog->m_choice.printer, "office");
    EXPECT_EQ(m_dialog->m_choice.copies, 1);
    EXPECT_TRUE(m_dialog->m_choice.pages.Contains(1));
    // With no pages typed the range has no upper end, so even a high page number is in it.
    EXPECT_TRUE(m_dialog->m_choice.pages.Contains(500));
    EXPECT_TRUE(m_dialog->m_choice.pdfPath.empty());
}

TEST_F(PrintDialogTest, TypedChoicesAreCheckedBeforeThePrint)
{
    Open("");
    Type("ipp://printer.local/ipp/print");
    Key(KeyCode::Tab);
    Type("x");  // Tab selects the field's text, so this replaces it
    Type("\r");
    EXPECT_FALSE(m_dialog->m_answered);
    EXPECT_NE(m_dialog->m_error.find("'x' is not a number of copies"), std::string::npos);

    // The focus is still on the copies field after the refusal: the backspace removes the "x" and
    // leaves "3".
    Type("\b3");
    Key(KeyCode::Tab);
    Type("2-1");
    Type("\r");
    EXPECT_FALSE(m_dialog->m_answered);
    EXPECT_NE(m_dialog->m_error.find("not a page range"), std::string::npos);

    // Two backspaces cut "2-1" to "2", and the rest makes it "2,5", which holds page 5 but not
    // page 3.
    Type("\b\b,5");
    Click(*m_dialog->m_printButton);
    ASSERT_TRUE(m_dialog->m_accepted);
    EXPECT_EQ(m_dialog->m_choice.printer, "ipp://printer.local/ipp/print");
    EXPECT_EQ(m_dialog->m_choice.copies, 3);
    EXPECT_TRUE(m_dialog->m_choice.pages.Contains(5));
    EXPECT_FALSE(m_dialog->m_choice.pages.Contains(3));
}

TEST_F(PrintDialogTest, PdfFileIsOfferedBesideTheDocument)
{
    Open("office");
    // The offered name is the document's path with its extension changed to pdf.
    EXPECT_EQ(m_dialog->m_pdfPath->m_text, "/home/user/notes.pdf");
    Click(*m_dialog->m_toFile);
    ASSERT_TRUE(m_dialog->m_toFile->m_ticked);
    Click(*m_dialog->m_pdfPath);
    // Counted from 0, after the printer, copies and pages fields.
    ASSERT_EQ(m_dialog->m_focused, 3u);
    // The backspaces empty the field, so a bare file name is left, and the choice puts it in the
    // document's folder.
    Type("\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\bout.pdf\r");
    ASSERT_TRUE(m_dialog->m_accepted);
    EXPECT_EQ(m_dialog->m_choice.pdfPath, "/home/user/out.pdf");
}

// A PDF file that is already there is not replaced on the first Print: the dialog says so, and
// only Print again with the same name replaces it.
TEST_F(PrintDialogTest, AnExistingPdfFileIsReplacedOnlyWhenPrintIsAskedForAgain)
{
    TemporaryFolder folder;
    const std::string kept = folder.Path() + "/kept.pdf";
    const std::string other = folder.Path() + "/other.pdf";
    std::ofstream(kept) << "someone's PDF";
    std::ofstream(other) << "another PDF";
    Open("office");
    Click(*m_dialog->m_toFile);
    Click(*m_dialog->m_pdfPath);
    m_dialog->m_pdfPath->SetText(kept.c_str());
    Type("\r");
    EXPECT_FALSE(m_dialog->m_answered);
    EXPECT_EQ(m_dialog->m_error, "'" + kept + "' exists: Print again to replace it");

    // Another name that exists asks afresh.
    m_dialog->m_pdfPath->SetText(other.c_str());
    // The consent asked for belongs to one name: having been asked about the first file does not
    // allow replacing the second.
    Type("\r");
    EXPECT_FALSE(m_dialog->m_answered);
    EXPECT_EQ(m_dialog->m_error, "'" + other + "' exists: Print again to replace it");

    // The name is unchanged since the last question, so this Print goes through; the button and
    // Enter count alike.
    Click(*m_dialog->m_printButton);
    ASSERT_TRUE(m_dialog->m_accepted);
    EXPECT_EQ(m_dialog->m_choice.pdfPath, other);
}

TEST_F(PrintDialogTest, EscapeAndCancelCloseWithNothing)
{
    Open("office");
    Type("ignored");
    Key(KeyCode::Esc);
    // A cancelled dialog still counts as answered; m_accepted is what tells it from a print.
    EXPECT_TRUE(m_dialog->m_answered);
    EXPECT_FALSE(m_dialog->m_accepted);

    Open("office");
    Click(*m_dialog->m_cancelButton);
    EXPECT_TRUE(m_dialog->m_answered);
    EXPECT_FALSE(m_dialog->m_accepted);
}

}  // namespace
