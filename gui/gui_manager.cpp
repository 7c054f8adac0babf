#include "gui/gui_manager.h"

#include "app/command_sender.h"
#include "lib/string_utils.h"

GuiManager* g_guiManager = nullptr;

GuiManager::GuiManager()
    : CommandReceiver("GuiManager")
{
}

void GuiManager::CreateMainLayout()
{
    g_commandSender.RegisterReceiver(this);
}

void GuiManager::RequestExit()
{
    m_exitRequested = true;
}

void GuiManager::Advance()
{
    m_quit = m_exitRequested;
    m_exitRequested = false;
}

void GuiManager::Render()
{
}

char* GuiManager::HandleCommand(const char*, const char* command, const char*)
{
    if (StringEqualsNoCase(command, "Exit")) {
        m_exitRequested = true;
        return g_nothing;
    }
    return nullptr;
}
