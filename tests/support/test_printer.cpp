/*
 * Runs ippeveprinter, a real IPP printer, as a child process for the printing tests and reads back
 * what was printed. The constructor starts a private message bus, then the printer, which keeps
 * the jobs' PDFs in a spool folder inside the temporary folder. A test then waits for documents or
 * for the idle state, and has a PDF turned into text page by page. Waiting is done by polling
 * through WaitUntil, and a missing program or a failed start is reported as a test failure.
 */
#include "support/test_printer.h"

#include "support/wait_until.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// The program's full path on PATH or in the system folders, where cups-ipp-utils puts
// ippeveprinter; empty when it is not installed.
std::string FindProgram(const std::string& name)
{
    std::string folders = getenv("PATH") ? getenv("PATH") : "";
    // The system folders come last, so a program found on PATH wins; an ordinary user's PATH often
    // lacks the sbin folders.
    folders += ":/usr/sbin:/sbin:/usr/local/sbin";
    std::stringstream stream(folders);
    std::string folder;
    while (std::getline(stream, folder, ':')) {
        const std::string path = folder + "/" + name;
        if (!folder.empty() && access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return "";
}

std::string RequireProgram(const std::string& name, const std::string& package)
{
    const std::string path = FindProgram(name);
    if (path.empty()) {
        ADD_FAILURE() << name << " is not installed: the printing tests need the package "
                      << package << " (tools/install-deps.sh installs it)";
    }
    return path;
}

// Starts the program with the environment plus `extra`, its output going to `logPath`;
// the process id, or -1.
int Start(const std::vector<std::string>& arguments, const std::string& extra,
          const std::string& logPath)
{
    // The pointers borrow from `arguments` and `extra`, which outlive the spawn; posix_spawn asks
    // for non-const pointers but does not write through them.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry) {
        envp.push_back(*entry);
    }
    envp.push_back(const_cast<char*>(extra.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The bus and the printer share one log, so each must append or they would overwrite each
    // other's lines.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in the order added: standard output is already the log here, so standard
    // error joins it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

void Stop(int pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        // Waiting reaps the child and makes sure it has ended before the caller goes on.
        waitpid(pid, nullptr, 0);
    }
}

// A port no one listens on now.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, which lets the kernel pick a free one; getsockname then
    // reads back which it was.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

bool Listens(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

// Standard output of a program run to its end.
std::string Output(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    const int pid = Start(arguments, "LC_ALL=C.UTF-8", outputPath);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
    std::ifstream file(outputPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Start appends to its output file, so text left here would come out again in front of the
    // next run's output.
    std::filesystem::remove(outputPath);
    return text.str();
}

}  // namespace

TestPrinter::TestPrinter()
{
    const std::string bus = RequireProgram("dbus-daemon", "dbus-daemon");
    const std::string ippeveprinter = RequireProgram("ippeveprinter", "cups-ipp-utils");
    const std::string done = RequireProgram("true", "coreutils");
    RequireProgram("pdftotext", "poppler-utils");
    if (bus.empty() || ippeveprinter.empty()) {
        return;
    }
    const std::string log = m_folder.Path() + "/log.txt";
    const std::string socket = m_folder.Path() + "/bus";
    const std::string spool = m_folder.Path() + "/spool";
    std::filesystem::create_directory(spool);
    // The printer will not start without a system bus to announce itself on.
    m_busPid = Start({bus, "--session", "--nofork", "--address=unix:path=" + socket}, "", log);
    // The bus is started without forking and gives no other sign of being ready, so its socket
    // appearing is what the printer's start waits for.
    if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
        ADD_FAILURE() << "the message bus for the test printer did not start";
        return;
    }
    // FreePort has let go of the port before the printer binds it, so another process may take it
    // in between; each further attempt picks a new one.
    for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
        const int port = FreePort();
        // Each job is done as soon as its document is in; -k keeps the document.
        m_printerPid = Start({ippeveprinter, "-r", "off", "-k", "-c", done, "-f", "application/pdf", "-p",
                              std::to_string(port), "-d", spool, "TestPrinter"},
                             "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socket, log);
        // The wait also ends when the printer has exited, to move on to the next attempt without
        // sitting out the time limit. The second Listens tells the two endings apart.
        m_ready = WaitUntil([&] {
            return Listens(port) || waitpid(m_printerPid, nullptr, WNOHANG) == m_printerPid;
        }) && Listens(port);
        if (!m_ready) {
            Stop(m_printerPid);
            m_printerPid = -1;
        }
        m_port = port;
        m_uri = "ipp://localhost:" + std::to_string(port) + "/ipp/print";
    }
    if (!m_ready) {
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        ADD_FAILURE() << "ippeveprinter did not start:\n" << text.str();
    }
}

TestPrinter::~TestPrinter()
{
    // The printer goes before the bus it is connected to. m_folder is destroyed after this body,
    // when neither process writes in it any more.
    Stop(m_printerPid);
    Stop(m_busPid);
}

std::vector<std::string> TestPrinter::Documents() const
{
    std::vector<std::string> documents;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(m_folder.Path() + "/spool")) {
        if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
            documents.push_back(entry.path().string());
        }
    }
    // Named from the job number, which counts up.
    std::sort(documents.begin(), documents.end(), [](const std::string& a, const std::string& b) {
        // Shorter names sort first, so that numbers of different lengths keep their order:
        // "9-a.pdf" (7 characters) comes before "10-a.pdf" (8), which plain text order would
        // reverse. This relies on the names being alike apart from the number.
        return std::filesystem::path(a).filename().string().size() <
                   std::filesystem::path(b).filename().string().size() ||
               (std::filesystem::path(a).filename().string().size() ==
                    std::filesystem::path(b).filename().string().size() &&
                a < b);
    });
    return documents;
}

bool TestPrinter::WaitForDocuments(size_t count) const
{
    // A document arrives whole once the PDF's end-of-file mark is in it.
    return WaitUntil([&] {
        const std::vector<std::string> documents = Documents();
        if (documents.size() < count) {
            return false;
        }
        // Every document present must be complete, not just the first `count`, so a caller can
        // read whatever Documents() returns next.
        return std::all_of(documents.begin(), documents.end(), [](const std::string& path) {
            std::ifstream file(path, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            return text.str().find("%%EOF") != std::string::npos;
        });
    });
}

bool TestPrinter::WaitUntilIdle() const
{
    return WaitUntil([&] {
        // A failed connection counts as "not idle yet" and is tried again at the next poll; one
        // attempt is limited to 5000 ms.
        http_t* http = httpConnect2("localhost", m_port, nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        if (!http) {
            return false;
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     m_uri.c_str());
        // cupsDoRequest frees the request itself, so only the response is deleted below.
        ipp_t* response = cupsDoRequest(http, request, "/ipp/print");
        ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
        // Without a response or the attribute, `state` is null and the printer counts as busy.
        const bool idle = state && ippGetInteger(state, 0) == IPP_PSTATE_IDLE;
        ippDelete(response);
        httpClose(http);
        return idle;
    });
}

std::vector<std::string> PdfPages(const std::string& path)
{
    // The "-" sends the text to standard output, which Start directs into a file beside the PDF.
    // Its name ends in .txt, so Documents() does not pick it up.
    const std::string text = Output({FindProgram("pdftotext"), "-layout", path, "-"},
                                    path + ".txt");
    std::vector<std::string> pages;
    std::stringstream stream(text);
    std::string page;
    // A form feed parts the pages: "one\n\ftwo\n\f" gives "one\n" and "two\n". A blank page
    // between two others stays as an entry, so the later pages keep their index.
    while (std::getline(stream, page, '\f')) {
        pages.push_back(page);
    }
    // pdftotext ends the last page with a form feed too.
    if (!pages.empty() && pages.back().find_first_not_of("\n") == std::string::npos) {
        pages.pop_back();
    }
    return pages;
}
