#include "editor/debugger.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "document/document.h"
#include "editor/breakpoints_manager.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/document_command_support.h"
#include "lib/string_utils.h"
#include "system/file_helpers.h"

#include <cstdlib>
#include <string>

Debugger* g_debugger = nullptr;

namespace {

constexpr double kPollInterval = 1.0;

}  // namespace

Debugger::Debugger()
    : CommandReceiver("Debugger")
{
    g_commandSender.RegisterReceiver(this);
    m_breakpoints = std::make_unique<BreakpointsManager>();
    // A breakpoint toggled while a program is debugged takes effect in it at once.
    m_breakpoints->m_toggled = [this](const char* path, int line, bool set) {
        if (m_attached) {
            const std::string where = std::string(path) + ":" + std::to_string(line);
            SendToScript(set ? "SetBreakpoint" : "ClearBreakpoint", where.c_str());
        }
    };
}

Debugger::~Debugger()
{
    m_breakpoints.reset();
    g_commandSender.UnregisterReceiver(this);
}

bool Debugger::HandlesCommand(const char* command)
{
    return IsAmong(command,
                   {"Run", "Attach", "Detach", "Pause", "Go", "Step", "Stop", "ProgramEnded"});
}

char* Debugger::HandleCommand(const char*, const char* command, const char* arguments)
{
    if (StringEqualsNoCase(command, "Run")) {
        Run();
    } else if (StringEqualsNoCase(command, "Attach")) {
        Attach();
    } else if (StringEqualsNoCase(command, "Detach") || StringEqualsNoCase(command, "Stop")) {
        m_attached = false;
        m_running = false;
        SendToScript(command);
    } else if (StringEqualsNoCase(command, "Pause")) {
        // The script answers where the program stopped once it has; a PC from before the
        // program ran on is never opened.
        SendToScript("Pause");
        m_running = IsRunning();
        if (!m_running && GetPc()) {
            OpenPcFile();
        }
    } else if (StringEqualsNoCase(command, "Go")) {
        SendToScript("Go");
    } else if (StringEqualsNoCase(command, "Step")) {
        SendToScript("Step");
        m_running = IsRunning();
        if (!m_running && GetPc()) {
            OpenPcFile();
        }
    } else if (StringEqualsNoCase(command, "ProgramEnded")) {
        ProgramEnded(arguments);
    }
    return g_nothing;
}

void Debugger::Run()
{
    if (!m_attached) {
        Attach();
        for (const auto& entry : m_breakpoints->Entries()) {
            for (int i = 0; i < entry->m_lines.Size(); ++i) {
                const std::string where =
                    entry->m_path + ":" + std::to_string(entry->m_lines.GetData(i));
                SendToScript("SetBreakpoint", where.c_str());
            }
        }
        SendToScript("Run");
    }
    m_running = true;
    m_nextPoll = 0.0;
}

void Debugger::Attach()
{
    m_attached = true;
    m_hasBeenAttached = true;
    SendToScript("Attach");
    m_running = IsRunning();
    // Only a place the script names now is opened: before a program runs there is none.
    if (!m_running && GetPc()) {
        OpenPcFile();
    }
}

void Debugger::Poll(double now)
{
    if (!m_attached || now < m_nextPoll) {
        return;
    }
    m_nextPoll = now + kPollInterval;
    m_running = IsRunning();
    // The answer may have reported the program's end.
    if (m_attached) {
        GetPc();
    }
}

const char* Debugger::StateName() const
{
    if (!m_attached) {
        return "Not attached";
    }
    return m_running ? "Running" : "Paused";
}

bool Debugger::IsPausedAt(std::string* file, int* line) const
{
    if (!m_attached || m_running || m_pcFile.empty()) {
        return false;
    }
    *file = m_pcFile;
    *line = m_pcLine;
    return true;
}

bool Debugger::SendToScript(const char* command, const char* arguments, std::string* answer)
{
    const OwnedCommandResult result(SendCommand("Debugger", "Script", command, arguments));
    if (!result || result.get() == g_nothing) {
        return false;
    }
    if (answer) {
        *answer = result.get();
    }
    return true;
}

bool Debugger::IsRunning()
{
    std::string answer;
    return SendToScript("IsRunning", nullptr, &answer) && answer[0] == '1';
}

bool Debugger::GetPc()
{
    std::string answer;
    if (!SendToScript("GetPc", nullptr, &answer)) {
        return false;
    }
    // The file may hold an at sign itself; the line follows the last one.
    const size_t at = answer.rfind('@');
    if (at == std::string::npos) {
        return false;
    }
    m_pcFile = answer.substr(0, at);
    m_pcLine = std::atoi(answer.c_str() + at + 1);
    return true;
}

void Debugger::OpenPcFile()
{
    // The place comes from a script: a file that is not there, or a line past the end, is
    // reported on the status bar and nothing else happens.
    DocViewManager* documents = g_docViewManager;
    const bool exists = FileExists(m_pcFile.c_str()) && !IsDirectory(m_pcFile.c_str());
    if (!documents || !exists || documents->Open(m_pcFile.c_str()) < 0) {
        ShowStatusError("Couldn't open file containing PC ('%s')", m_pcFile.c_str());
        return;
    }
    if (DocView* view = documents->GetCurrentView()) {
        Document& doc = view->GetDocument();
        if (m_pcLine < 0 || m_pcLine >= doc.GetNumLines()) {
            ShowStatusError("The PC's line %d is not in '%s'", m_pcLine + 1, m_pcFile.c_str());
            return;
        }
        doc.SetCursor(0, m_pcLine, false);
    }
}

void Debugger::ProgramEnded(const char* status)
{
    m_attached = false;
    m_running = false;
    m_pcFile.clear();
    ShowStatusMessage("The program ended%s%s", status && *status ? ": " : "",
                      status ? status : "");
}
