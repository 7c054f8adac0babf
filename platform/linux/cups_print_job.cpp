/*
 * Sends a finished PDF to a printer through CUPS. Open fills the destination, connection and
 * printer information that Create and Submit use unchecked, so it has to succeed first; Create
 * then obtains a job id and Submit sends the document under it. A nonzero m_jobId marks a job that
 * is created but not yet handed over, and that is what Cancel and the destructor act on.
 */
#include "platform/linux/cups_print_job.h"

#include "platform/printer.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kConnectTimeoutMilliseconds = 10000;
constexpr int kA4Width = 21000;
constexpr int kA4Length = 29700;
constexpr size_t kWriteChunk = 65536;

bool IsPrinterUri(const std::string& text)
{
    return text.rfind("ipp://", 0) == 0 || text.rfind("ipps://", 0) == 0;
}

std::string LastCupsError()
{
    // A std::string must not be built from a null pointer, hence the empty text.
    const char* text = cupsLastErrorString();
    return text ? text : "";
}

}  // namespace

CupsPrintJob::~CupsPrintJob()
{
    // Runs before the members are released, so the connection is still there for the cancel
    // request.
    Cancel();
}

std::string CupsPrintJob::DefaultPrinter()
{
    // The environment may name a driverless printer by its URI, which the scheduler does not
    // know; only a name is looked up there.
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = getenv(variable);
        if (value && IsPrinterUri(value)) {
            return value;
        }
    }
    const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (name && IsPrinterUri(name)) {
        return name;
    }
    // The name is returned only if CUPS finds a destination for it; otherwise the result is empty,
    // which Open answers with NoPrinter.
    std::unique_ptr<cups_dest_t, DestinationDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr));
    return dest && dest->name ? dest->name : "";
}

int CupsPrintJob::Open(const std::string& printer, std::string* detail)
{
    if (printer.empty()) {
        return PrintError::NoPrinter;
    }
    const bool direct = IsPrinterUri(printer);
    m_dest.reset(direct ? cupsGetDestWithURI(nullptr, printer.c_str())
                        : cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr));
    if (!m_dest) {
        *detail = "'" + printer + "' is not a printer";
        return PrintError::NoPrinter;
    }
    // A URI is connected to as the device itself, a named queue through its scheduler. The attempt
    // is given up after 10 seconds.
    m_http.reset(cupsConnectDest(m_dest.get(),
                                 direct ? CUPS_DEST_FLAGS_DEVICE : CUPS_DEST_FLAGS_NONE,
                                 kConnectTimeoutMilliseconds, nullptr, nullptr, 0, nullptr,
                                 nullptr));
    if (m_http) {
        m_info.reset(cupsCopyDestInfo(m_http.get(), m_dest.get()));
    }
    if (!m_info) {
        *detail = printer + ": " + LastCupsError();
        return PrintError::NoDeviceContext;
    }
    return PrintError::None;
}

void CupsPrintJob::DefaultMediaSize(int* width, int* length) const
{
    cups_size_t size{};
    if (m_info && cupsGetDestMediaDefault(m_http.get(), m_dest.get(), m_info.get(), 0, &size) &&
        size.width > 0 && size.length > 0) {
        *width = size.width;
        *length = size.length;
    } else {
        *width = kA4Width;
        *length = kA4Length;
    }
}

int CupsPrintJob::Create(const char* title, int copies, std::string* detail)
{
    cups_option_t* options = nullptr;
    const std::string copiesText = std::to_string(copies);
    int count = cupsAddOption(CUPS_COPIES, copiesText.c_str(), 0, &options);
    const ipp_status_t status = cupsCreateDestJob(m_http.get(), m_dest.get(), m_info.get(),
                                                  &m_jobId, title, count, options);
    cupsFreeOptions(count, options);
    // Status codes up to IPP_STATUS_OK_EVENTS_COMPLETE are successes, including the one for
    // ignored or substituted attributes. On failure the id goes back to 0 so that Cancel has
    // nothing to act on.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE || m_jobId <= 0) {
        m_jobId = 0;
        *detail = LastCupsError();
        return PrintError::NoJob;
    }
    return PrintError::None;
}

int CupsPrintJob::Submit(const char* documentName, const std::string& pdf, std::string* detail)
{
    // The final 1 marks this as the job's last document, which lets the printer close the job.
    bool sent = cupsStartDestDocument(m_http.get(), m_dest.get(), m_info.get(), m_jobId,
                                      documentName, CUPS_FORMAT_PDF, 0, nullptr,
                                      1) == HTTP_STATUS_CONTINUE;
    // Sends pieces of at most 65536 bytes and stops at the first failure: 150000 bytes go as
    // 65536, 65536 and 18928.
    for (size_t at = 0; sent && at < pdf.size(); at += kWriteChunk) {
        const size_t length = std::min(kWriteChunk, pdf.size() - at);
        sent = cupsWriteRequestData(m_http.get(), pdf.data() + at, length) ==
               HTTP_STATUS_CONTINUE;
    }
    // Finishing also reads the answer to a request whose data did not all go.
    const bool finished =
        cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    // The error text is copied before Cancel, whose own request may replace CUPS's last error.
    if (!sent || !finished) {
        *detail = LastCupsError();
        Cancel();
        return PrintError::NoJob;
    }
    // The job now belongs to the printer; clearing the id keeps the destructor from cancelling it.
    m_jobId = 0;
    return PrintError::None;
}

void CupsPrintJob::Cancel()
{
    if (m_jobId > 0 && m_http) {
        cupsCancelDestJob(m_http.get(), m_dest.get(), m_jobId);
    }
    // Cleared whether or not a request was sent, so a second call does nothing.
    m_jobId = 0;
}
