#pragma once

#include "app/command_receiver.h"

// The root of the widget tree and the owner of the exit decision. The main loop runs while
// m_quit is clear; an exit request raised now becomes m_quit at the next Advance.
class GuiManager : public CommandReceiver
{
public:
    GuiManager();

    // Builds the main widget tree and makes the GuiManager reachable by command.
    void CreateMainLayout();

    void RequestExit();
    void Advance();
    void Render();

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;

    bool m_exitRequested = false;
    bool m_quit = false;
};

extern GuiManager* g_guiManager;
