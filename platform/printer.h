#pragma once

#include "platform/page_ranges.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the print dialog answers.
struct PrintChoice {
    std::string printer;  // a destination's name, or an ipp:// or ipps:// URI; empty: none
    int copies = 1;       // a PDF file is written once
    PageRanges pages;     // the pages laid out but not in the ranges are left out
    std::string pdfPath;  // when not empty, the pages go to this file instead of a printer
};

// Shows the print dialog for the named document, starting from `choice` (the default printer
// filled in, empty when there is none), and fills in what the user chose; false when the user
// canceled. The GUI installs it at start-up; without it BeginPrint fails with code 4.
using PrintDialogFunction = std::function<bool(const char* documentName, PrintChoice& choice)>;
void SetPrintDialog(PrintDialogFunction dialog);
// Runs the installed dialog for a back end; *shown is false when none is installed.
bool ShowPrintDialog(const char* documentName, PrintChoice& choice, bool* shown);

// The codes BeginPrint and EndPrint answer; PrintErrorText has their texts.
namespace PrintError {
enum : int {
    None = 0,
    InProgress = 1,
    Canceled = 2,
    NoPrinter = 3,
    NoDeviceContext = 4,
    NoJob = 5,
    NoPage = 6,
};
}  // namespace PrintError

// The one print job at a time: lines of plain text in the document font's fixed-pitch face at 8
// points, laid out as PDF pages with margins of a twentieth of the page, a header line with the
// document's file name and the page number, long lines wrapped onto as many rows as they need.
// The pages go to a printer through CUPS, or to a PDF file. Sizes are in points (1/72 inch).
class Printer
{
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Asks the print dialog, finds the printer and starts the job named after the document
    // (its path); 0 or an error code, and after an error the printer is idle again.
    int BeginPrint(const char* documentName);
    void PrintLine(std::string_view text, int tabSize);
    // Ends the last page and hands the pages to the printer or writes the file; 0 or an error
    // code (5 when the printer or the file did not take the pages). Idle afterwards.
    int EndPrint();
    // Drops the job being laid out; a job the printer already holds is canceled there.
    void CancelPrint();

    bool IsPrinting() const { return m_job != nullptr; }
    // The page being laid out, from 1.
    int PageNumber() const { return m_page; }
    // What went wrong in the last failed call, in the system's words; may be empty.
    const std::string& ErrorDetail() const { return m_errorDetail; }

    // The face the text is printed in; a face that is not fixed-pitch gives way to fontconfig's
    // "monospace". Set from the document font's setting at start-up.
    std::string m_faceName = "monospace";

    double m_marginTop = 0.0;
    double m_marginLeft = 0.0;
    double m_pageWidth = 0.0;   // the printable width: the page's less two margins
    double m_pageHeight = 0.0;
    double m_lineHeight = 0.0;
    double m_y = 0.0;           // the top of the next row

private:
    struct Job;

    int Fail(int code, std::string detail);
    void StartPage();
    void EndPage();

    std::unique_ptr<Job> m_job;
    bool m_asking = false;  // the dialog is open
    int m_page = 0;
    int m_pagesEmitted = 0;
    int m_columns = 0;
    std::string m_errorDetail;
};

const char* PrintErrorText(int code);

extern Printer g_printer;
