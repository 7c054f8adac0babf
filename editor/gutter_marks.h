#pragma once

#include <functional>
#include <string>

// What the gutter shows besides bookmarks (g_bookmarks, editor/file_marks.h) and breakpoints
// (g_breakpoints, editor/breakpoints_manager.h).

// The debugger's current file and line (from 0) while it is attached and paused; false
// otherwise. Empty while there is no debugger.
extern std::function<bool(std::string* file, int* line)> g_debuggerPausedAt;
