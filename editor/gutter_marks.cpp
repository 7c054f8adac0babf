/*
 * Defines the debugger's hook, empty until assigned; calling an empty std::function throws.
 */
#include "editor/gutter_marks.h"

std::function<bool(std::string* file, int* line)> g_debuggerPausedAt;
