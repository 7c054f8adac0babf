/*
 * Answers the ToggleBreakpoint command by switching the breakpoint on the cursor's line of the
 * current document and reporting the new state. The object is registered with the command sender
 * from construction to destruction.
 */
#include "editor/breakpoints_manager.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/document_command_support.h"
#include "gui/gui_manager.h"

BreakpointsManager* g_breakpoints = nullptr;

namespace {

// The current document view is always a DocView.
Document* CurrentViewDocument()
{
    auto* view = static_cast<DocView*>(GetCurrentDocView());
    return view ? &view->GetDocument() : nullptr;
}

}  // namespace

BreakpointsManager::BreakpointsManager()
    : CommandReceiver("BreakpointsManager"), m_currentDocument(CurrentViewDocument)
{
    g_commandSender.RegisterReceiver(this);
}

BreakpointsManager::~BreakpointsManager()
{
    g_commandSender.UnregisterReceiver(this);
}

bool BreakpointsManager::HandlesCommand(const char* command)
{
    return IsAmong(command, {"ToggleBreakpoint"});
}

char* BreakpointsManager::HandleCommand(const char*, const char* command, const char*)
{
    if (!HandlesCommand(command)) {
        return nullptr;
    }
    // Asked for at each command, since the current view may change between commands; without a
    // document there is nothing to toggle.
    Document* doc = m_currentDocument ? m_currentDocument() : nullptr;
    if (!doc) {
        return g_nothing;
    }
    // An untitled document has a made-up name and no folder: its lines cannot be found again.
    if (doc->m_path.m_directory.empty()) {
        ShowStatusError("Can't set breakpoints in untitled documents");
        return g_nothing;
    }
    Toggle(doc->m_cursorY, doc->GetFilename());
    if (m_toggled) {
        const int line = doc->m_cursorY;
        // Toggle has already run, so searching from the line to that same line tells whether a
        // breakpoint is there now: a result equal to the line means it was set.
        m_toggled(doc->GetFilename(), line, FindNext(doc->GetFilename(), line, line) == line);
    }
    return g_nothing;
}
