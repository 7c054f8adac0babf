#include "platform/printer.h"

#include "platform/linux/cairo_print_pages.h"
#include "platform/linux/cups_print_job.h"
#include "platform/print_text_wrap.h"
#include "system/file_path.h"
#include "system/safe_file_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

Printer g_printer;

namespace {

constexpr double kFontPoints = 8.0;
constexpr double kPointsPerHundredthMillimetre = 72.0 / 2540.0;
constexpr int kA4Width = 21000;
constexpr int kA4Length = 29700;

// The file name of a saved document's path; an unsaved document's title as it is.
std::string HeaderName(const std::string& documentName)
{
    return documentName.rfind('/', 0) == 0 ? FilePath(documentName.c_str()).m_filename
                                           : documentName;
}

// Whether the two names lead to one file: spelled alike, or, however spelled ("./", a symbolic
// link, a second hard link), the same file on disk.
bool NamesSameFile(const std::string& a, const std::string& b)
{
    if (a == b) {
        return true;
    }
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

// Declared in the order they must go: the pages write into the buffer or the file while they
// are finished, so they go first.
struct Printer::Job {
    PrintChoice choice;
    std::string documentName;
    std::string header;
    std::optional<CupsPrintJob> printer;
    std::optional<SafeFileWriter> file;
    std::string pdf;  // the pages for the printer, sent whole at the end
    CairoPrintPages pages;
};

Printer::Printer() = default;
Printer::~Printer() = default;

int Printer::Fail(int code, std::string detail)
{
    m_job.reset();
    m_errorDetail = std::move(detail);
    return code;
}

int Printer::BeginPrint(const char* documentName)
{
    m_errorDetail.clear();
    if (m_job || m_asking) {
        return PrintError::InProgress;
    }
    auto job = std::make_unique<Job>();
    job->documentName = documentName ? documentName : "";
    job->choice.printer = CupsPrintJob::DefaultPrinter();
    // The dialog runs passes of the main loop, which may ask for another print meanwhile.
    m_asking = true;
    bool shown = false;
    const bool chosen = ShowPrintDialog(job->documentName.c_str(), job->choice, &shown);
    m_asking = false;
    if (!chosen) {
        return shown ? PrintError::Canceled : PrintError::NoDeviceContext;
    }
    m_job = std::move(job);
    Job& j = *m_job;

    std::string detail;
    int width = kA4Width;
    int length = kA4Length;
    CairoPrintPages::Sink sink;
    if (!j.choice.pdfPath.empty()) {
        if (NamesSameFile(j.choice.pdfPath, j.documentName)) {
            return Fail(PrintError::NoJob, "the PDF file would replace the document");
        }
        j.file.emplace(j.choice.pdfPath.c_str());
        if (!j.file->IsOpen()) {
            return Fail(PrintError::NoJob, j.choice.pdfPath + ": " + j.file->ErrorText());
        }
        sink = [&j](const unsigned char* data, unsigned int size) {
            return j.file->Write(reinterpret_cast<const char*>(data), size);
        };
    } else {
        j.printer.emplace();
        if (const int code = j.printer->Open(j.choice.printer, &detail)) {
            return Fail(code, detail);
        }
        j.printer->DefaultMediaSize(&width, &length);
        sink = [&j](const unsigned char* data, unsigned int size) {
            j.pdf.append(reinterpret_cast<const char*>(data), size);
            return true;
        };
    }

    const double pageWidth = width * kPointsPerHundredthMillimetre;
    const double pageHeight = length * kPointsPerHundredthMillimetre;
    if (!j.pages.Open(pageWidth, pageHeight, m_faceName, kFontPoints, std::move(sink), &detail)) {
        return Fail(PrintError::NoDeviceContext, detail);
    }
    m_marginLeft = pageWidth / 20.0;
    m_marginTop = pageHeight / 20.0;
    m_pageWidth = pageWidth - 2.0 * m_marginLeft;
    m_pageHeight = pageHeight - 2.0 * m_marginTop;
    m_lineHeight = j.pages.LineHeight();
    m_columns = static_cast<int>(m_pageWidth / j.pages.CharacterWidth());
    // The header and a blank row must leave room for at least one row of text.
    if (m_columns < 1 || 3.0 * m_lineHeight > m_pageHeight) {
        return Fail(PrintError::NoPage, "the page is too small");
    }
    j.header = HeaderName(j.documentName);

    if (j.printer) {
        if (const int code = j.printer->Create(j.documentName.c_str(), j.choice.copies, &detail)) {
            return Fail(code, detail);
        }
    }
    m_page = 1;
    m_pagesEmitted = 0;
    StartPage();
    return PrintError::None;
}

void Printer::StartPage()
{
    m_y = m_marginTop + 2.0 * m_lineHeight;
    if (m_job->choice.pages.Contains(m_page)) {
        char header[64];
        snprintf(header, sizeof header, "    Page %d", m_page);
        m_job->pages.DrawText(m_marginLeft, m_marginTop, m_job->header + header);
    }
}

void Printer::EndPage()
{
    if (m_job->choice.pages.Contains(m_page)) {
        m_job->pages.ShowPage();
        ++m_pagesEmitted;
    }
}

void Printer::PrintLine(std::string_view text, int tabSize)
{
    // Past the last page asked for, the rest needs no laying out.
    if (!m_job || m_job->choice.pages.AllBefore(m_page)) {
        return;
    }
    for (const std::string& row : WrapPrintLine(text, tabSize, m_columns)) {
        if (m_y + m_lineHeight > m_marginTop + m_pageHeight) {
            EndPage();
            ++m_page;
            StartPage();
        }
        if (m_job->choice.pages.Contains(m_page)) {
            m_job->pages.DrawText(m_marginLeft, m_y, row);
        }
        m_y += m_lineHeight;
    }
}

int Printer::EndPrint()
{
    m_errorDetail.clear();
    if (!m_job) {
        return PrintError::None;
    }
    Job& j = *m_job;
    EndPage();
    if (m_pagesEmitted == 0) {
        return Fail(PrintError::NoPage, "no page of the document is in the range");
    }
    std::string detail;
    if (!j.pages.Finish(&detail)) {
        const bool fileFailed = j.file && !j.file->ErrorText().empty();
        return Fail(PrintError::NoJob,
                    fileFailed ? j.choice.pdfPath + ": " + j.file->ErrorText() : detail);
    }
    if (j.file && !j.file->Commit()) {
        return Fail(PrintError::NoJob, j.choice.pdfPath + ": " + j.file->ErrorText());
    }
    if (j.printer) {
        if (const int code = j.printer->Submit(j.header.c_str(), j.pdf, &detail)) {
            return Fail(code, detail);
        }
    }
    m_job.reset();
    return PrintError::None;
}

void Printer::CancelPrint()
{
    m_job.reset();
}
