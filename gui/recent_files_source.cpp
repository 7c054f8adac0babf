/*
 * Defines the hook empty; test it before calling, as std::function throws.
 */
#include "gui/recent_files_source.h"

std::function<std::vector<std::string>()> g_recentFilePaths;
