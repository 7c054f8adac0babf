#pragma once

#include "command/command_receiver.h"
#include "editor/file_marks.h"

#include <functional>

class Document;

// The breakpoint store: marked lines per file like the bookmarks, toggled by the command
// "ToggleBreakpoint" on the current document's cursor line. Registered with the command router
// as "BreakpointsManager" for as long as it lives.
class BreakpointsManager : public FileMarksStore, public CommandReceiver
{
public:
    BreakpointsManager();
    ~BreakpointsManager() override;

    // "ToggleBreakpoint" (any case) answers g_nothing; every other command null.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;

    // The document the command works on: by default the current document view's.
    std::function<Document*()> m_currentDocument;
    // Told of each toggle: the file, the line (from 0) and whether it now has a breakpoint.
    std::function<void(const char* path, int line, bool set)> m_toggled;
};

extern BreakpointsManager* g_breakpoints;
