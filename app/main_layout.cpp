#include "app/main_layout.h"

#include "editor/doc_view_manager.h"
#include "editor/find_bar.h"
#include "editor/results_view.h"
#include "editor/settings_view.h"
#include "gui/command_history.h"
#include "gui/command_prompt.h"
#include "gui/container_horizontal.h"
#include "gui/container_tabbed.h"
#include "gui/container_vertical.h"
#include "gui/gui_manager.h"
#include "gui/menu_bar.h"
#include "gui/profile_window.h"
#include "gui/prompt_request.h"
#include "gui/status_bar.h"
#include "platform/input_manager.h"
#include "platform/resource_manager.h"

#include <memory>
#include <utility>

namespace {

template <class T, class... Arguments>
T* Make(GuiManager& gui, Arguments&&... arguments)
{
    auto widget = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    T* made = widget.get();
    gui.Adopt(std::move(widget));
    return made;
}

}  // namespace

void CreateMainLayout(GuiManager& gui)
{
    gui.m_profileWindow = std::make_unique<ProfileWindow>(&gui);
    gui.m_profileWindow->SetRect(300, 100, 330, 100);
    gui.LoadColours();
    g_commandSender.RegisterReceiver(&gui);
    g_commandSender.SetWidgetDirectory(&gui);
    if (g_inputManager) {
        g_inputManager->SetMouseMoveCallback([](int, int) {
            if (g_guiManager) {
                g_guiManager->m_cursor.ApplyCursor();
            }
        });
    }

    auto* main = Make<ContainerVertical>(gui, "MainContainer", &gui, 20, 20);
    gui.m_root = main;
    gui.LayOutFromWindow();

    // The menu bar goes first, above everything else. The standard menus lie beside the
    // program, in its data folder.
    auto* menuBar = Make<MenuBar>(gui, main);
    main->AddChild(menuBar);
    menuBar->LoadMenus(g_resourceManager
                           ? g_resourceManager->GetResourcePath("data/config_menus.txt").c_str()
                           : "data/config_menus.txt");

    auto* docOuter = Make<ContainerHorizontal>(gui, "DocContainerOuter", main);
    // On a first run the documents get three quarters of the height and the output window
    // the rest; after that the splitter's stored sizes decide.
    docOuter->m_height = 450;
    main->AddChild(docOuter);
    // The file list goes before the documents, on their left.
    auto* docViewManager = Make<DocViewManager>(gui, docOuter);
    docOuter->AddChild(docViewManager);
    // Before the program ends the unsaved documents are asked about, and once the quit
    // survived the questions the open files are remembered for the next run.
    gui.m_confirmQuit = [docViewManager] {
        if (!docViewManager->AskAndSaveBeforeQuit()) {
            return false;
        }
        docViewManager->SaveOpenedFiles();
        return true;
    };
    auto* docAndCommand =
        Make<ContainerVertical>(gui, "DocAndCommandContainer", docOuter, 600, 20);
    docOuter->AddChild(docAndCommand);
    auto* docInner = Make<ContainerVertical>(gui, "DocContainerInner", docAndCommand, 20, 20);
    docAndCommand->AddChild(docInner);
    // The find bar heads "DocContainerInner", which then holds the current document view.
    auto* findBar = Make<FindBar>(gui, docInner);
    docInner->AddChild(findBar);
    auto* commandLine = Make<CommandPrompt>(gui, docAndCommand);
    docAndCommand->AddChild(commandLine);
    g_requestCommandLineInput = [commandLine](const char* prompt, const char* initialText,
                                              const char* responseObject,
                                              const char* responseCommand) {
        return commandLine->TakeInput(prompt, initialText, responseObject, responseCommand);
    };
    g_commandLineWaiting = [commandLine] { return commandLine->IsWaiting(); };

    auto* output = Make<ContainerTabbed>(gui, "OutputWindow", main);
    output->m_focusable = false;
    main->AddChild(output);
    // Its pages in order: "Search results", "Python" and "Settings", then the commands.
    auto* searchResults = Make<ResultsView>(gui, "SearchResultsView", output);
    output->AddTab(searchResults, "Search results");
    auto* pythonOutput = Make<ResultsView>(gui, "PythonOutput", output);
    output->AddTab(pythonOutput, "Python");
    auto* settings = Make<SettingsView>(gui, "SettingsView", output);
    output->AddTab(settings, "Settings");
    auto* history = Make<CommandHistory>(gui, "CommandHistory", output);
    output->AddTab(history, "Commands");

    auto* statusBar = Make<StatusBar>(gui, main);
    main->AddChild(statusBar);
    gui.LayOutFromWindow();

    // The file list has the focus until a document view takes it.
    gui.SetFocus(docViewManager);
}
