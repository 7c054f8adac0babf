#include "editor/gutter_marks.h"

FileMarksStore* g_breakpoints = nullptr;
std::function<bool(std::string* file, int* line)> g_debuggerPausedAt;
