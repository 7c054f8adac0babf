/*
 * Tests text wrapping, page ranges, error texts and whole print jobs. PrinterTest points the
 * PRINTER variable at a test printer and replaces the print dialog with a callback, so a job runs
 * from BeginPrint through PrintLine to EndPrint without a user. A test steers the job by setting
 * m_answer before it begins, then reads back the pages of the PDF that arrived. The printer object
 * is the global g_printer, so a job left open would reach into the next test unless it is
 * canceled.
 */
#include "platform/print_text_wrap.h"
#include "platform/printer.h"
#include "support/temporary_folder.h"
#include "support/test_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Prints through the printer object as the Print command does, to the test printer unless a
// test changes the answer the dialog gives.
class PrinterTest : public testing::Test
{
protected:
    // The dialog callback records what it was offered before m_answer changes the choice, so tests
    // can check the defaults. It captures this, which ties it to the lifetime of the fixture.
    PrinterTest()
    {
        const char* saved = getenv("PRINTER");
        m_savedPrinter = saved ? saved : "";
        setenv("PRINTER", m_printer.Uri().c_str(), 1);
        SetPrintDialog([this](const char* documentName, PrintChoice& choice) {
            m_dialogDocument = documentName;
            m_offeredPrinter = choice.printer;
            if (!m_answer) {
                return false;
            }
            m_answer(choice);
            return true;
        });
    }
    ~PrinterTest() override
    {
        // Cancels first, because a failed ASSERT can leave a job open in the global printer. The
        // callback is then removed, since it would otherwise point at a destroyed fixture.
        g_printer.CancelPrint();
        SetPrintDialog(nullptr);
        setenv("PRINTER", m_savedPrinter.c_str(), 1);
    }

    // Prints the lines of "/work/notes.txt" with a tab size of 4; the code of the first call
    // that failed, else 0.
    int Print(const std::vector<std::string>& lines)
    {
        if (const int code = g_printer.BeginPrint("/work/notes.txt")) {
            return code;
        }
        for (const std::string& line : lines) {
            g_printer.PrintLine(line, 4);
        }
        return g_printer.EndPrint();
    }

    // The pages of the one document that arrived.
    std::vector<std::string> PrintedPages()
    {
        // EXPECT is used because ASSERT cannot return from a function that has a result. Exactly
        // one document must be waiting, so a test that prints twice removes the first one in
        // between.
        EXPECT_TRUE(m_printer.WaitForDocuments(1));
        EXPECT_TRUE(m_printer.WaitUntilIdle());
        const std::vector<std::string> documents = m_printer.Documents();
        EXPECT_EQ(documents.size(), 1u);
        return documents.empty() ? std::vector<std::string>{} : PdfPages(documents.back());
    }

    // The rows of text a page holds below its header.
    int RowsPerPage()
    {
        // The page measures are read while a job is open, and the job is canceled so that no
        // document is left over. Two line heights are set aside: a page 100 high with lines of 10
        // would give floor((100 - 20) / 10) = 8 rows. This also runs the dialog, which fills
        // m_dialogDocument and m_offeredPrinter.
        EXPECT_EQ(g_printer.BeginPrint("/work/notes.txt"), 0);
        const int rows = static_cast<int>(
            std::floor((g_printer.m_pageHeight - 2.0 * g_printer.m_lineHeight) / g_printer.m_lineHeight));
        g_printer.CancelPrint();
        return rows;
    }

    static std::vector<std::string> NumberedLines(int count)
    {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i) {
            lines.push_back("line " + std::to_string(i));
        }
        return lines;
    }

    TestPrinter m_printer;
    std::string m_savedPrinter;
    // The default accepts the dialog unchanged. Assigning nullptr makes the callback return false,
    // as when the user cancels.
    std::function<void(PrintChoice&)> m_answer = [](PrintChoice&) {};
    std::string m_dialogDocument;
    std::string m_offeredPrinter;
};

TEST(PrintTextWrapTest, RowsFitTheWidthAndBreakAtSpaces)
{
    // At 10 columns "one two three" would need 13, so the row ends after "two", while "three four"
    // fits exactly; the space at the break is dropped. A tab runs to the next tab stop, so "a\tb"
    // with a size of 4 gets three spaces. A byte that is not valid UTF-8 becomes the replacement
    // character U+FFFD.
    const struct {
        const char* text;
        int tabSize;
        int columns;
        std::vector<std::string> rows;
    } cases[] = {
        {"", 4, 10, {""}},
        {"short", 4, 10, {"short"}},
        {"exactly10!", 4, 10, {"exactly10!"}},
        {"one two three four", 4, 10, {"one two", "three four"}},
        {"0123456789abcdefghij", 4, 10, {"0123456789", "abcdefghij"}},
        {"0123456789 rest", 4, 10, {"0123456789", "rest"}},
        {"a\tb", 4, 10, {"a   b"}},
        {"\t\tx", 2, 3, {"   ", "x"}},
        {"caf\xC3\xA9 \xC3\xA9t\xC3\xA9", 4, 5, {"caf\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
        {"bad\xFF byte", 4, 20, {"bad\xEF\xBF\xBD byte"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapPrintLine(c.text, c.tabSize, c.columns), c.rows) << c.text;
    }
}

TEST(PageRangesTest, ParsesWhatTheUserWrites)
{
    // Pages count from 1, so "0" is refused, as is a range that runs backwards. "4-" has no upper
    // end, and spaces around numbers and signs are ignored.
    const struct {
        const char* text;
        bool valid;
        std::vector<int> inside;
        std::vector<int> outside;
    } cases[] = {
        {"all", true, {1, 2, 1000}, {}},
        {"", true, {1, 7}, {}},
        {"1-3,5", true, {1, 2, 3, 5}, {4, 6}},
        {" 2 - 3 , 7 ", true, {2, 3, 7}, {1, 4, 8}},
        {"4-", true, {4, 5, 99999}, {3}},
        {"3-1", false, {}, {}},
        {"0", false, {}, {}},
        {"1,,2", false, {}, {}},
        {"1-x", false, {}, {}},
        {"-2", false, {}, {}},
    };
    for (const auto& c : cases) {
        PageRanges ranges;
        ASSERT_EQ(ranges.Parse(c.text), c.valid) << c.text;
        for (int page : c.inside) {
            EXPECT_TRUE(ranges.Contains(page)) << c.text << " " << page;
        }
        for (int page : c.outside) {
            EXPECT_FALSE(ranges.Contains(page)) << c.text << " " << page;
        }
    }
    PageRanges ranges;
    ASSERT_TRUE(ranges.Parse("1-3,5"));
    // AllBefore tells whether the whole choice lies below a page: 5 is still wanted in "1-3,5", so
    // the answer turns true only at 6. With "all" there is no such page.
    EXPECT_FALSE(ranges.AllBefore(5));
    EXPECT_TRUE(ranges.AllBefore(6));
    ASSERT_TRUE(ranges.Parse("all"));
    EXPECT_FALSE(ranges.AllBefore(100000));
}

TEST(PrintErrorTextTest, NamesEveryCode)
{
    EXPECT_STREQ(PrintErrorText(0), "No error");
    EXPECT_STREQ(PrintErrorText(1), "Print already in progress");
    EXPECT_STREQ(PrintErrorText(2), "User canceled");
    EXPECT_STREQ(PrintErrorText(3), "No default printer found");
    EXPECT_STREQ(PrintErrorText(4), "Could not create printer device context");
    EXPECT_STREQ(PrintErrorText(5), "Could not start print job");
    EXPECT_STREQ(PrintErrorText(6), "Could not start page");
}

TEST_F(PrinterTest, OnePageOfLinesFillsOnePageAndOneMoreStartsTheNext)
{
    ASSERT_TRUE(m_printer.IsReady());
    const int rows = RowsPerPage();
    ASSERT_GT(rows, 20);
    EXPECT_EQ(m_offeredPrinter, m_printer.Uri());
    EXPECT_EQ(m_dialogDocument, "/work/notes.txt");

    ASSERT_EQ(Print(NumberedLines(rows)), 0);
    std::vector<std::string> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("notes.txt"), std::string::npos);
    EXPECT_NE(pages[0].find("Page 1"), std::string::npos);
    EXPECT_NE(pages[0].find("line " + std::to_string(rows) + "\n"), std::string::npos);

    // PrintedPages expects a single document, so the first one must go before the second print.
    std::filesystem::remove(m_printer.Documents().back());
    ASSERT_EQ(Print(NumberedLines(rows + 1)), 0);
    pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].find("line " + std::to_string(rows + 1)), std::string::npos);
    EXPECT_NE(pages[1].find("Page 2"), std::string::npos);
    EXPECT_NE(pages[1].find("line " + std::to_string(rows + 1)), std::string::npos);
}

// The long line's rows push the next line down instead of being printed over by it, and
// rows that reach the end of the page go on at the top of the next one.
TEST_F(PrinterTest, WrappedLineKeepsItsRowsAndGoesOnOnTheNextPage)
{
    ASSERT_TRUE(m_printer.IsReady());
    const int rows = RowsPerPage();
    std::string longLine;
    // Four-digit numbers keep one word from being the beginning of another, as "word1" would be of
    // "word10". The 60 words of 9 characters, spaces included, make a line of 540 characters.
    for (int i = 1; i <= 60; ++i) {
        longLine += "word" + std::to_string(1000 + i) + " ";
    }
    // Leaves one free row on the first page, so the long line has to start there and continue on
    // the second.
    std::vector<std::string> lines = NumberedLines(rows - 1);
    lines.push_back(longLine);
    lines.push_back("the next line");
    ASSERT_EQ(Print(lines), 0);

    const std::vector<std::string> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    std::string text = pages[0] + pages[1];
    size_t at = 0;
    // Each search starts where the last word was found, so a word out of order fails just like a
    // lost one.
    for (int i = 1; i <= 60; ++i) {
        const size_t found = text.find("word" + std::to_string(1000 + i), at);
        ASSERT_NE(found, std::string::npos) << "word " << i << " is lost or out of order";
        at = found;
    }
    EXPECT_NE(pages[0].find("word1001"), std::string::npos);
    EXPECT_NE(pages[1].find("word1060"), std::string::npos);
    EXPECT_NE(pages[1].find("\nthe next line\n"), std::string::npos);
}

TEST_F(PrinterTest, OnlyThePagesInTheRangeArePrinted)
{
    ASSERT_TRUE(m_printer.IsReady());
    const int rows = RowsPerPage();
    m_answer = [](PrintChoice& choice) { choice.pages.Parse("2"); };
    ASSERT_EQ(Print(NumberedLines(3 * rows)), 0);
    const std::vector<std::string> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Page 2"), std::string::npos);
    EXPECT_NE(pages[0].find("line " + std::to_string(rows + 1) + "\n"), std::string::npos);
    EXPECT_EQ(pages[0].find("line 1\n"), std::string::npos);

    // Three pages of text never reach page 5, so no page is printed and the job ends with code 6.
    m_answer = [](PrintChoice& choice) { choice.pages.Parse("5-9"); };
    EXPECT_EQ(Print(NumberedLines(3 * rows)), 6);
    EXPECT_FALSE(g_printer.IsPrinting());
}

// Nothing reaches the printer from a canceled dialog, a failed start or a canceled job: the
// print after them is the only document that arrives.
TEST_F(PrinterTest, FailuresAndCancelsSendNothing)
{
    ASSERT_TRUE(m_printer.IsReady());
    m_answer = nullptr;
    EXPECT_EQ(Print({"canceled in the dialog"}), 2);

    m_answer = [](PrintChoice& choice) { choice.printer.clear(); };
    EXPECT_EQ(Print({"no printer chosen"}), 3);
    m_answer = [](PrintChoice& choice) { choice.printer = "no-such-printer"; };
    EXPECT_EQ(Print({"an unknown printer"}), 3);

    int nested = -1;
    // Starts a second print from inside the dialog of the first. It must be refused with 1 before
    // it opens a dialog of its own, or this answer would call itself again.
    m_answer = [&](PrintChoice&) { nested = g_printer.BeginPrint("/work/other.txt"); };
    ASSERT_EQ(g_printer.BeginPrint("/work/notes.txt"), 0);
    EXPECT_EQ(nested, 1) << "a print asked for while the dialog is open";
    EXPECT_EQ(g_printer.BeginPrint("/work/other.txt"), 1);
    g_printer.PrintLine("canceled while printing", 4);
    g_printer.CancelPrint();

    ASSERT_EQ(Print({"the one that goes"}), 0);
    const std::vector<std::string> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("the one that goes"), std::string::npos);
}

TEST_F(PrinterTest, PdfFileIsWrittenWholeOrNotAtAll)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/notes.pdf";
    {
        std::ofstream existing(path);
        existing << "the file before";
    }
    m_answer = [&](PrintChoice& choice) { choice.pdfPath = path; };
    ASSERT_EQ(g_printer.BeginPrint("/work/notes.txt"), 0);
    g_printer.PrintLine("canceled", 4);
    g_printer.CancelPrint();
    std::stringstream before;
    before << std::ifstream(path).rdbuf();
    EXPECT_EQ(before.str(), "the file before");

    // The same path is still chosen, so this print replaces the old file that the canceled one
    // left alone.
    ASSERT_EQ(Print({"into a file", "bad byte \xFF kept going", "last"}), 0);
    const std::vector<std::string> pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("into a file"), std::string::npos);
    EXPECT_NE(pages[0].find("last"), std::string::npos);

    m_answer = [&](PrintChoice& choice) { choice.pdfPath = folder.Path() + "/missing/x.pdf"; };
    EXPECT_EQ(Print({"nowhere to go"}), 5);
    EXPECT_NE(g_printer.ErrorDetail().find("missing/x.pdf: "), std::string::npos)
        << g_printer.ErrorDetail();
    m_answer = [](PrintChoice& choice) { choice.pdfPath = "/work/notes.txt"; };
    EXPECT_EQ(Print({"over the document"}), 5);

    // Nor when the document's file is named another way.
    const std::string document = folder.Path() + "/doc.txt";
    std::ofstream(document) << "the document's text";
    std::filesystem::create_symlink(document, folder.Path() + "/link.txt");
    // Both names differ from the document's as text but lead to the same file, so comparing
    // strings would not be enough to refuse them.
    for (const std::string& other : {folder.Path() + "/./doc.txt", folder.Path() + "/link.txt"}) {
        m_answer = [&](PrintChoice& choice) { choice.pdfPath = other; };
        EXPECT_EQ(g_printer.BeginPrint(document.c_str()), 5) << other;
        EXPECT_FALSE(g_printer.IsPrinting());
    }
    std::stringstream kept;
    kept << std::ifstream(document).rdbuf();
    EXPECT_EQ(kept.str(), "the document's text");
}

}  // namespace
