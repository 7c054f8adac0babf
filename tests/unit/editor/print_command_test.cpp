#include "app/main_loop.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/input_manager.h"
#include "platform/printer.h"
#include "support/test_printer.h"
#include "unit/editor/document_commands_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

double g_seconds = 0.0;

// Every reading moves the clock on by 2 ms, so that a long document takes a while to lay out.
double SteppingClock()
{
    g_seconds += 0.002;
    return g_seconds;
}

// "Print" on a document, the dialog answered as the test says and the pages going to a real
// IPP printer.
class PrintCommandTest : public DocumentCommandsFixture
{
protected:
    PrintCommandTest()
    {
        const char* saved = getenv("PRINTER");
        m_savedPrinter = saved ? saved : "";
        setenv("PRINTER", m_printer.Uri().c_str(), 1);
        SetPrintDialog([this](const char*, PrintChoice& choice) {
            return m_answer && m_answer(choice);
        });
    }
    ~PrintCommandTest() override
    {
        SetPrintDialog(nullptr);
        setenv("PRINTER", m_savedPrinter.c_str(), 1);
    }

    TestPrinter m_printer;
    std::string m_savedPrinter;
    std::function<bool(PrintChoice&)> m_answer;
};

}  // namespace

TEST_F(PrintCommandTest, StatusBarTellsHowThePrintWent)
{
    ASSERT_TRUE(m_printer.IsReady());
    Open("first line\n\tindented|");
    const struct {
        const char* what;
        std::function<bool(PrintChoice&)> answer;
        const char* status;
    } cases[] = {
        {"canceled", [](PrintChoice&) { return false; }, "Print canceled"},
        {"no printer",
         [](PrintChoice& choice) {
             choice.printer.clear();
             return true;
         },
         "error: Print error: No default printer found"},
        {"no page in the range",
         [](PrintChoice& choice) { return choice.pages.Parse("2"); },
         "error: Print error: Could not start page (no page of the document is in the range)"},
        {"printed", [](PrintChoice&) { return true; }, "Print job sent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_answer = c.answer;
        EXPECT_EQ(Send("Print"), "nothing");
        EXPECT_EQ(Status(), c.status);
    }
    // Only the last one reached the printer, with the tab at the document's tab size.
    ASSERT_TRUE(m_printer.WaitForDocuments(1));
    ASSERT_EQ(m_printer.Documents().size(), 1u);
    const std::vector<std::string> pages = PdfPages(m_printer.Documents()[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("first line\n"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("    indented"), std::string::npos) << pages[0];
    EXPECT_EQ(Show(), "first line\n\tindented|");
}

// The pages are laid out in slices between passes of the main loop, which show the page under a
// modal box and take Escape: a long print let go of with Escape sends nothing, one without goes.
TEST_F(PrintCommandTest, EscapeDuringALongPrintCancelsIt)
{
    ASSERT_TRUE(m_printer.IsReady());
    SetHighResClockSourceForTesting(SteppingClock);
    MainLoop loop;
    MainLoopLinkInstallation link(loop);
    std::string text;
    for (int i = 1; i <= 3000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    Open(text + "the last line|");
    m_answer = [](PrintChoice&) { return true; };

    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Esc);
    EXPECT_EQ(Send("Print"), "nothing");
    EXPECT_EQ(Status(), "Print canceled");
    EXPECT_EQ(m_gui->m_modal, nullptr);
    m_input->Advance();

    EXPECT_EQ(Send("Print"), "nothing");
    EXPECT_EQ(Status(), "Print job sent");
    SetHighResClockSourceForTesting(nullptr);
    ASSERT_TRUE(m_printer.WaitForDocuments(1));
    ASSERT_EQ(m_printer.Documents().size(), 1u);
    const std::vector<std::string> pages = PdfPages(m_printer.Documents()[0]);
    ASSERT_GT(pages.size(), 30u);
    EXPECT_NE(pages.back().find("the last line"), std::string::npos);
}
