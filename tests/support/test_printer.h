#pragma once

#include "support/temporary_folder.h"

#include <string>
#include <vector>

// A real IPP Everywhere printer for the tests: ippeveprinter on a free port of this machine,
// taking PDF and keeping every job's document in a spool folder, with a private message bus
// of its own for its service announcements. A missing ippeveprinter, dbus-daemon or pdftotext
// is a test failure that says what to install.
class TestPrinter
{
public:
    TestPrinter();
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    // Whether the printer answers; false after a failure has been reported.
    bool IsReady() const { return m_ready; }
    // ipp://localhost:PORT/ipp/print
    const std::string& Uri() const { return m_uri; }

    // The documents that have arrived, oldest first.
    std::vector<std::string> Documents() const;
    // Waits until `count` documents have arrived whole; false when they do not.
    bool WaitForDocuments(size_t count) const;
    // Waits until the printer has finished its jobs: like many a real printer it turns a new
    // job away while it is printing one.
    bool WaitUntilIdle() const;

private:
    TemporaryFolder m_folder;
    int m_busPid = -1;
    int m_printerPid = -1;
    bool m_ready = false;
    int m_port = 0;
    std::string m_uri;
};

// The text of a PDF file as pdftotext reads it with its layout kept, one string a page.
std::vector<std::string> PdfPages(const std::string& path);
