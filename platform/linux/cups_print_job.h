#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

// A print job on a CUPS destination: a queue of the local scheduler by name, or a driverless
// printer by its ipp:// or ipps:// URI, reached directly. The document goes as one PDF.
class CupsPrintJob
{
public:
    CupsPrintJob() = default;
    ~CupsPrintJob();
    CupsPrintJob(const CupsPrintJob&) = delete;
    CupsPrintJob& operator=(const CupsPrintJob&) = delete;

    // The default destination (LPDEST, PRINTER, lpoptions, the scheduler's), empty when there
    // is none.
    static std::string DefaultPrinter();

    // Finds the destination, connects to it and reads what it supports; 0, or 3 when there is
    // no such printer and 4 when it cannot be reached. *detail says why.
    int Open(const std::string& printer, std::string* detail);
    // The default media's size in hundredths of a millimetre; A4 when the printer names none.
    void DefaultMediaSize(int* width, int* length) const;
    // Creates the job; 0 or 5.
    int Create(const char* title, int copies, std::string* detail);
    // Sends the whole document and closes the job; 0 or 5.
    int Submit(const char* documentName, const std::string& pdf, std::string* detail);
    // Cancels a job that was created and not submitted.
    void Cancel();

private:
    struct DestinationDeleter {
        void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
    };
    struct InfoDeleter {
        void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
    };
    struct HttpDeleter {
        void operator()(http_t* http) const { httpClose(http); }
    };

    std::unique_ptr<cups_dest_t, DestinationDeleter> m_dest;
    std::unique_ptr<http_t, HttpDeleter> m_http;
    std::unique_ptr<cups_dinfo_t, InfoDeleter> m_info;
    int m_jobId = 0;
};
