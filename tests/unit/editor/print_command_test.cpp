#include "platform/printer.h"
#include "support/test_printer.h"
#include "unit/editor/document_commands_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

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
