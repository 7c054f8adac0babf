// The main window's widget tree, built once at start-up.

#include "gui/gui_manager.h"
#include "gui/profile_window.h"
#include "platform/input_manager.h"

void GuiManager::CreateMainLayout()
{
    m_profileWindow = std::make_unique<ProfileWindow>(this);
    m_profileWindow->SetRect(300, 100, 330, 100);
    LoadColours();
    g_commandSender.RegisterReceiver(this);
    g_commandSender.SetWidgetDirectory(this);
    if (g_inputManager) {
        g_inputManager->SetMouseMoveCallback([](int, int) {
            if (g_guiManager) {
                g_guiManager->m_cursor.ApplyCursor();
            }
        });
    }

    // The tree: "MainContainer" holding the menu bar, the documents beside their file list
    // ("DocContainerOuter"), the tabbed "OutputWindow" and the status bar.
    LayOutFromWindow();
    LayOutFromWindow();
}
