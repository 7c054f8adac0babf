#pragma once

#include <functional>
#include <string>

class FileMarksStore;

// What the gutter shows besides bookmarks (g_bookmarks, editor/file_marks.h).

// The breakpoint store; null while there is none.
extern FileMarksStore* g_breakpoints;

// The debugger's current file and line (from 0) while it is attached and paused; false
// otherwise. Empty while there is no debugger.
extern std::function<bool(std::string* file, int* line)> g_debuggerPausedAt;
