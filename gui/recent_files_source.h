#pragma once

#include <functional>
#include <string>
#include <vector>

// The recent-files list, most recent first, as the menu bar lists it at the bottom of the File
// menu when the menus are loaded. The document manager fills it in before the main layout is
// built; while it is empty the File menu lists no recent files.
extern std::function<std::vector<std::string>()> g_recentFilePaths;
