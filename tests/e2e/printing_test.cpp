// Printing as a user does it: File > Print... on a real X server, Enter in the print dialog,
// and the pages arriving at a real IPP printer.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "e2e/screen_reader.h"
#include "support/test_printer.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The tests here recognise the print dialog by its pixels: they keep a copy of Middle() from
// before the keys and wait for it to differ, or to match again.
class Printing : public EditorOnX
{
protected:
    // The middle of the window, where the print dialog opens over a short document's blank
    // lines.
    std::vector<uint32_t> Middle()
    {
        const std::vector<uint32_t> screen =
            ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        std::vector<uint32_t> middle;
        // An empty screen skips the loop, so no iterator is formed into an empty vector and the
        // result is empty. Otherwise it holds 80 rows of 200 pixels, 16000 values, starting at the
        // middle column.
        for (int y = kHeight / 2 - 40; y < kHeight / 2 + 40 && !screen.empty(); ++y) {
            const auto row = screen.begin() + static_cast<ptrdiff_t>(y) * kWidth;
            middle.insert(middle.end(), row + kWidth / 2, row + kWidth / 2 + 200);
        }
        return middle;
    }

    TestPrinter m_printer;
    // Built from the inherited m_appData, which exists by then because base classes are
    // constructed first.
    const std::string m_notes = m_appData.Path() + "/notes.txt";
};

}  // namespace

TEST_F(Printing, FileMenuPrintSendsTheDocumentToTheDefaultPrinter)
{
    ASSERT_TRUE(m_printer.IsReady());
    // The tab opens its line so that the page text below can show it printed as four spaces.
    std::ofstream(m_notes) << "Dear printer,\n\tthis is a tabbed line.\nThe end.\n";
    std::unique_ptr<RunningProgram> editor = Start(
        {SCRIVLET_BINARY, m_notes}, "Scrivlet - [" + m_notes + "]", {{"PRINTER", m_printer.Uri()}});
    ASSERT_FALSE(m_window.empty());

    // Must be read before the menu keys, since the dialog shows only as a difference from it.
    const std::vector<uint32_t> before = Middle();
    Key("alt+f");
    Key("p");
    ASSERT_TRUE(WaitUntil([&] { return Middle() != before; })) << "no print dialog";
    Snapshot("print_dialog");
    Key("Return");

    // Documents()[0] needs a delivered document, so the wait comes first and ends the test on
    // failure.
    ASSERT_TRUE(m_printer.WaitForDocuments(1)) << editor->StandardError();
    const std::vector<std::string> pages = PdfPages(m_printer.Documents()[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("notes.txt"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Page 1"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Dear printer,"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("    this is a tabbed line."), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("The end."), std::string::npos) << pages[0];
    // The Enter that printed went no further than the dialog.
    ExpectTitle("Scrivlet - [" + m_notes + "]");
    Quit(*editor);
}

TEST_F(Printing, WithNoPrinterEnterReportsItAndLeavesTheDocumentAlone)
{
    std::ofstream(m_notes) << "notes\n";
    // No default printer is named, and CUPS_SERVER points to a path where the test creates
    // nothing.
    std::unique_ptr<RunningProgram> editor = Start(
        {SCRIVLET_BINARY, m_notes}, "Scrivlet - [" + m_notes + "]",
        {{"PRINTER", ""}, {"LPDEST", ""}, {"CUPS_SERVER", m_appData.Path() + "/no-print-service"}});
    ASSERT_FALSE(m_window.empty());

    const std::vector<uint32_t> before = Middle();
    Key("ctrl+p");
    ASSERT_TRUE(WaitUntil([&] { return Middle() != before; })) << "no print dialog";
    Key("Return");
    // The pixels must match the earlier ones exactly, so this also fails if the text there has
    // changed.
    ASSERT_TRUE(WaitUntil([&] { return Middle() == before; })) << "the dialog stayed";
    ExpectTitle("Scrivlet - [" + m_notes + "]");
    Quit(*editor);
    // Read after the editor has ended, so a write made while quitting would show too.
    EXPECT_EQ(ReadText(m_notes), "notes\n");
}
