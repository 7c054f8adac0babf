#include "app/app_main.h"

#include "app/main_layout.h"
#include "app/main_loop.h"
#include "app/menu_item_rules.h"
#include "config/keyboard_shortcut_manager.h"
#include "config/prefs_manager.h"
#include "config/settings_folder.h"
#include "config/widget_history.h"
#include "editor/breakpoints_manager.h"
#include "editor/crash_recovery.h"
#include "editor/debugger.h"
#include "editor/gutter_marks.h"
#include "editor/doc_view_manager.h"
#include "editor/file_marks.h"
#include "editor/highlighter_language.h"
#include "editor/recent_files.h"
#include "gui/gui_manager.h"
#include "gui/status_bar_sources.h"
#include "gui/menu_item.h"
#include "gui/print_dialog.h"
#include "gui/recent_files_source.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profiler.h"
#include "platform/font.h"
#include "platform/held_keys.h"
#include "platform/input_manager.h"
#include "platform/resource_manager.h"
#include "platform/window_manager.h"
#include "script/python_bridge.h"
#include "system/single_instance.h"
#include "system/file_update_watcher.h"
#include "system/process_folders.h"
#include "system/save_leftovers.h"
#include "system/termination_signal.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Points a manager's global at it for as long as it lives.
template <typename T>
class GlobalManager
{
public:
    template <typename... Arguments>
    explicit GlobalManager(T*& global, Arguments&&... arguments)
        : m_object(std::make_unique<T>(std::forward<Arguments>(arguments)...)), m_global(global)
    {
        m_global = m_object.get();
    }
    ~GlobalManager() { m_global = nullptr; }
    GlobalManager(const GlobalManager&) = delete;
    GlobalManager& operator=(const GlobalManager&) = delete;

    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }

private:
    std::unique_ptr<T> m_object;
    T*& m_global;
};

}  // namespace

void AppMain(const std::vector<std::string>& files, bool endWhenFilesClose,
             std::unique_ptr<HandOverListener> handOvers)
{
    InstallTerminationHandler();
    // What saves of the settings and state files left when an editor was killed mid-write.
    RemoveLeftoversOfSavesInFolder(g_homeDir);

    // The managers are made in this order because each may use those made before it. Steps
    // whose manager is not part of the editor yet keep their place in the sequence.
    // The standard bindings lie beside the program, which is the current folder by now.
    GlobalManager<KeyboardShortcutManager> keyboardShortcutManager(
        g_keyboardShortcutManager, "data/config_keys.txt",
        HomeFilePath("user_keys_config.txt").c_str());
    MainLoop mainLoop;
    const MainLoopLinkInstallation mainLoopLink(mainLoop);
    GlobalManager<PrefsManager> prefsManager(g_prefsManager);
    prefsManager->AddDefaults();
    prefsManager->Load(HomeFilePath("local_settings.txt").c_str());
    GlobalManager<WidgetHistory> widgetHistory(g_widgetHistory,
                                               HomeFilePath("widget_history.txt").c_str());
    GlobalManager<ResourceManager> resourceManager(g_resourceManager,
                                                   (GetCurrentFolder() + "/data").c_str());
    GlobalManager<WindowManager> windowManager(g_windowManager);
    windowManager->CreateWin(widgetHistory->GetInt("MainWindowLeft", -1),
                             widgetHistory->GetInt("MainWindowTop", -1),
                             widgetHistory->GetInt("MainWindowWidth", 800),
                             widgetHistory->GetInt("MainWindowHeight", 600), true);
    if (widgetHistory->GetInt("MainWindowMaximised", 1) != 0) {
        windowManager->SetMaximised(true);
    }
    // Later starts of the program hand their files to this editor.
    if (handOvers) {
        windowManager->AdoptHandOverListener(std::move(handOvers));
    } else {
        windowManager->ListenForHandOvers(DefaultHandOverSocketPath(g_homeDir));
    }
    GlobalManager<InputManager> inputManager(g_inputManager);
    g_propFont.Initialise(prefsManager->GetString("PropFontName"),
                          prefsManager->GetInt("PropFontSize"), false);
    g_mainFont.Initialise(prefsManager->GetString("MainFontName"),
                          prefsManager->GetInt("MainFontSize"), true);
    // The profiler's first report comes one second from now, not from when it was built, and
    // its timings wait for pending drawing.
    g_profiler.m_endOfSecond = GetHighResTime() + 1.0;
    g_profiler.m_flushDrawing = [] {
        if (g_windowManager) {
            g_windowManager->FlushDrawing();
        }
    };
    GlobalManager<GuiManager> guiManager(g_guiManager);
    // The printer asks the user through the GUI's dialog.
    SetPrintDialog(RunPrintDialog);
    LoadLanguages(*g_prefsManager);
    // 12. bookmarks
    GlobalManager<FileMarksStore> bookmarks(g_bookmarks);
    bookmarks->Load(HomeFilePath("bookmarks.txt").c_str());
    // 13. the debugger, which owns the breakpoints
    GlobalManager<Debugger> debugger(g_debugger);
    BreakpointsManager& breakpoints = debugger->Breakpoints();
    g_breakpoints = &breakpoints;
    breakpoints.Load(HomeFilePath("breakpoints.txt").c_str());
    g_debuggerPausedAt = [](std::string* file, int* line) {
        return g_debugger && g_debugger->IsPausedAt(file, line);
    };
    // The state shows once a program has been debugged.
    g_debuggerStatusText = []() -> const char* {
        return g_debugger && g_debugger->HasBeenAttached() ? g_debugger->StateName() : nullptr;
    };
    g_fileUpdateWatcher.Initialise();
    // A file another program changed is marked as soon as the watcher hears of it, not when
    // the idle loop next looks; the wake goes before the window does.
    const struct WatcherWake {
        WatcherWake() { g_fileUpdateWatcher.SetChangeListener(WindowManager::WakeFromAnyThread); }
        ~WatcherWake() { g_fileUpdateWatcher.SetChangeListener(nullptr); }
    } watcherWake;
    // 15. recent files
    g_recentFiles.Load(HomeFilePath("recent_files.txt").c_str());
    // The menu bar lists them at the end of the File menu when it is built.
    g_recentFilePaths = [] { return g_recentFiles.Paths(); };
    g_menuItemStateRules = EditorMenuItemState;
    CreateMainLayout(*guiManager);
    // Made after the layout so that it goes before the documents do.
    GlobalManager<CrashRecovery> crashRecovery(g_crashRecovery, g_homeDir);
    // 17. the documents: the previous run's files, then `files`, else one untitled document
    // that the first file opened replaces while it has no changes
    if (DocViewManager* documents = g_docViewManager) {
        if (prefsManager->GetInt("LoadPreviousFilesOnStartup") != 0) {
            documents->RestoreOpenedFiles();
        }
        std::vector<int> waitedFor;
        for (const std::string& file : files) {
            waitedFor.push_back(documents->OpenFileToWaitFor(file.c_str()));
        }
        // What an editor that ended without cleaning up kept of its unsaved text.
        crashRecovery->OfferRestore(*documents);
        if (endWhenFilesClose && !waitedFor.empty()) {
            mainLoop.m_endWhen = [documents, waitedFor] {
                return std::none_of(waitedFor.begin(), waitedFor.end(),
                                    [documents](int id) { return documents->IsDocumentOpen(id); });
            };
        }
        if (!documents->GetCurrentView()) {
            documents->NewUntitled();
            documents->m_replaceUntitled = true;
        }
    }
    // 18. the Python bridge; it starts Python and runs the start-up scripts once the first
    // frames are on the screen. The "Python" page they print to exists by now.
    GlobalManager<PythonBridge> script(g_script, GetCurrentFolder(), g_homeDir, IsEscapeKeyHeld);
    mainLoop.m_afterFirstFrames = [&script] { script->Start(); };

    mainLoop.Run();

    // Shut-down saves, in this order: the window's maximised state, the settings, the widget
    // history, then bookmarks, breakpoints and recent files.
    widgetHistory->SetInt("MainWindowMaximised", windowManager->IsMaximised() ? 1 : 0);
    prefsManager->Save();
    widgetHistory->Save();
    bookmarks->Save(HomeFilePath("bookmarks.txt").c_str());
    breakpoints.Save(HomeFilePath("breakpoints.txt").c_str());
    g_recentFiles.Save(HomeFilePath("recent_files.txt").c_str());
    g_recentFiles.Clear();
    g_recentFilePaths = nullptr;
    g_menuItemStateRules = nullptr;
    g_debuggerPausedAt = nullptr;
    g_debuggerStatusText = nullptr;
    g_breakpoints = nullptr;
}
