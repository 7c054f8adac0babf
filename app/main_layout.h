#pragma once

class GuiManager;

// Builds the main window's widget tree once at start-up: the menu bar, the file list, the
// documents with the command prompt under them, the output window and the status bar. It makes
// the GuiManager reachable by command and hands it the questions to ask before a quit.
void CreateMainLayout(GuiManager& gui);
