// Find in files as the user meets it: the editor set up as at start-up, in a real window on a
// display (bench/run-find-in-files-bench.sh starts a virtual one), the find bar in its Find in
// files mode with its boxes and ticks set, "GoButton" sent to "FindBar", then main-loop passes
// (advance, render, rest) until the bar is no longer busy, the frames drawn as usual. The time
// runs from the command to the end of the pass that wrote "Total of N matches found", whose
// N is the hit count printed.
//   scrivlet_find_in_files_bench [FOLDER] [RUNS] [SEARCH]
// FOLDER defaults to /tmp/corpus/tree (make-corpus.sh), RUNS to 5; SEARCH ("rare", "common" or
// "regex") runs that one alone, for a profiler. One row per search: its name, the hits, the
// median, fastest and slowest seconds, the frames drawn (median run), and how the median run's
// wall time splits between the loop's advance (the find bar writing the findings into the
// results view: nearly all of it), its render and its rest. Last, the median seconds of the
// engine alone: the same search's FilesSearchJob with its findings taken every millisecond and
// dropped, no window drawn.

#include "app/main_layout.h"
#include "app/main_loop.h"
#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/keyboard_shortcut_manager.h"
#include "config/prefs_manager.h"
#include "config/settings_folder.h"
#include "config/widget_history.h"
#include "editor/breakpoints_manager.h"
#include "editor/doc_view_manager.h"
#include "editor/file_marks.h"
#include "editor/find_bar.h"
#include "editor/highlighter_language.h"
#include "editor/results_view.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/tick_box.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profiler.h"
#include "search/file_source.h"
#include "search/files_search_job.h"
#include "platform/back_buffer.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/resource_manager.h"
#include "platform/window_manager.h"
#include "system/file_update_watcher.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr char kDefaultFolder[] = "/tmp/corpus/tree";

struct Search {
    const char* name;
    const char* text;
    bool matchCase;
    bool regex;
};

constexpr Search kSearches[] = {
    {"rare", "quokka_frobnicate", false, false},
    {"common", "return", true, false},
    {"regex", "[A-Za-z_]+_t\\s*\\*", true, true},
};

// Points a manager's global at it for as long as it lives.
template <typename T>
class Installed
{
public:
    template <typename... Arguments>
    explicit Installed(T*& global, Arguments&&... arguments)
        : m_object(std::make_unique<T>(std::forward<Arguments>(arguments)...)), m_global(global)
    {
        m_global = m_object.get();
    }
    ~Installed() { m_global = nullptr; }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }

private:
    std::unique_ptr<T> m_object;
    T*& m_global;
};

// A settings folder of its own, so that nothing the editor writes lands in the user's.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/scrivlet-fif-bench-XXXXXX";
        if (mkdtemp(pattern)) {
            m_path = pattern;
        }
        g_homeDir = m_path;
    }
    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool Made() const { return !m_path.empty(); }

private:
    std::string m_path;
};

// What one search took.
struct Run {
    int hits = -1;  // -1 when the last line was not a "Total of" line
    std::string lastLine;
    double seconds = 0.0;
    double advanceSeconds = 0.0;
    double renderSeconds = 0.0;
    int frames = 0;
};

// The editor's managers in the order the program makes them, the window 1920x1080.
class Editor
{
public:
    explicit Editor(const char* sourceFolder)
        : m_keys(g_keyboardShortcutManager, "data/config_keys.txt",
                 HomeFilePath("user_keys_config.txt").c_str()),
          m_loopLink(m_loop),
          m_prefs(g_prefsManager),
          m_history(g_widgetHistory, HomeFilePath("widget_history.txt").c_str()),
          m_resources(g_resourceManager, (std::string(sourceFolder) + "/data").c_str()),
          m_windows(g_windowManager)
    {
        m_prefs->AddDefaults();
        m_windows->CreateWin(0, 0, kWidth, kHeight, true);
        m_input = std::make_unique<Installed<InputManager>>(g_inputManager);
        g_propFont.Initialise(m_prefs->GetString("PropFontName"),
                              m_prefs->GetInt("PropFontSize"), false);
        g_mainFont.Initialise(m_prefs->GetString("MainFontName"),
                              m_prefs->GetInt("MainFontSize"), true);
        g_profiler.m_endOfSecond = GetHighResTime() + 1.0;
        g_profiler.m_flushDrawing = [] {
            if (g_windowManager) {
                g_windowManager->FlushDrawing();
            }
        };
        m_gui = std::make_unique<Installed<GuiManager>>(g_guiManager);
        LoadLanguages(*m_prefs);
        m_bookmarks = std::make_unique<Installed<FileMarksStore>>(g_bookmarks);
        m_breakpoints = std::make_unique<Installed<BreakpointsManager>>(g_breakpoints);
        g_fileUpdateWatcher.Initialise();
        CreateMainLayout(**m_gui);
        if (g_docViewManager) {
            g_docViewManager->NewUntitled();
            g_docViewManager->m_replaceUntitled = true;
        }
        // The first frames lay the window out.
        for (int pass = 0; pass < 10; ++pass) {
            Pass(nullptr);
        }
    }
    ~Editor()
    {
        // The widgets go before the managers they use.
        m_breakpoints.reset();
        m_bookmarks.reset();
        m_gui.reset();
        m_input.reset();
        g_profiler.m_flushDrawing = nullptr;
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    bool HasFullSizeWindow() const
    {
        return g_backBuffer.Width() == kWidth && g_backBuffer.Height() == kHeight;
    }

    FindBar* Bar() const
    {
        return dynamic_cast<FindBar*>((*m_gui)->GetWidgetByName("FindBar"));
    }

    ResultsView* Results() const
    {
        return dynamic_cast<ResultsView*>((*m_gui)->GetWidgetByName("SearchResultsView"));
    }

    // The find bar set for the search, "GoButton", then passes until the bar is not busy.
    Run Time(FindBar& bar, const ResultsView& results, const char* folder, const Search& search)
    {
        bar.SetMode(static_cast<int>(FindBarMode::FindInFiles));
        bar.m_findBox->SetText(search.text);
        bar.m_pathBox->SetText(folder);
        bar.m_filterBox->SetText("*");
        bar.m_matchCase->m_ticked = search.matchCase;
        bar.m_regex->m_ticked = search.regex;
        bar.m_wholeWord->m_ticked = false;
        bar.m_openFilesOnly->m_ticked = false;
        Pass(nullptr);

        Run run;
        const double start = GetHighResTime();
        DeleteCommandResult(SendCommand("bench", "FindBar", "GoButton", ""));
        while (bar.IsBusy()) {
            Pass(&run);
        }
        run.seconds = GetHighResTime() - start;
        run.lastLine = results.Line(results.NumLines() - 1).m_text;
        if (sscanf(run.lastLine.c_str(), "Total of %d matches found", &run.hits) != 1) {
            run.hits = -1;
        }
        return run;
    }

private:
    // One pass of the main loop as MainLoop::Run makes it, its parts timed into `run`.
    void Pass(Run* run)
    {
        const double start = GetHighResTime();
        m_loop.Advance();
        const double advanced = GetHighResTime();
        const bool drawn = m_loop.Render();
        const double rendered = GetHighResTime();
        m_loop.Rest();
        if (run) {
            run->advanceSeconds += advanced - start;
            run->renderSeconds += rendered - advanced;
            run->frames += drawn ? 1 : 0;
        }
    }

    Installed<KeyboardShortcutManager> m_keys;
    MainLoop m_loop;
    MainLoopLinkInstallation m_loopLink;
    Installed<PrefsManager> m_prefs;
    Installed<WidgetHistory> m_history;
    Installed<ResourceManager> m_resources;
    Installed<WindowManager> m_windows;
    std::unique_ptr<Installed<InputManager>> m_input;
    std::unique_ptr<Installed<GuiManager>> m_gui;
    std::unique_ptr<Installed<FileMarksStore>> m_bookmarks;
    std::unique_ptr<Installed<BreakpointsManager>> m_breakpoints;
};

// The engine alone: the seconds from the job's start to its end, and the hits it counted.
double TimeEngine(const char* folder, const Search& search, int* hits)
{
    FilesSearchRequest request;
    request.source = std::make_unique<FolderFileSource>(folder);
    request.filterText.assign(1, '*');  // the File filter box's "*"
    request.findText = search.text;
    request.regularExpression = search.regex;
    request.matchCase = search.matchCase;
    const double start = GetHighResTime();
    FilesSearchJob job;
    std::string error;
    std::vector<std::string> filterErrors;
    *hits = -1;
    if (!job.Start(std::move(request), &error, &filterErrors)) {
        return 0.0;
    }
    *hits = 0;
    std::deque<FileFindings> taken;
    while (!job.IsFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        job.Take(&taken);
        for (const FileFindings& findings : taken) {
            *hits += findings.hits;
        }
        taken.clear();
    }
    return GetHighResTime() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percent(double part, double whole)
{
    return whole > 0.0 ? 100.0 * part / whole : 0.0;
}

int Fail(const char* what)
{
    fprintf(stderr, "find_in_files_bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = argc > 1 ? argv[1] : kDefaultFolder;
    const int runs = argc > 2 ? std::max(atoi(argv[2]), 1) : 5;
    const char* only = argc > 3 ? argv[3] : nullptr;
    const char* display = getenv("DISPLAY");
    if (!display || !*display) {
        return Fail("no display: run bench/run-find-in-files-bench.sh");
    }
    if (!std::filesystem::is_directory(folder)) {
        return Fail("no corpus: run make-corpus.sh");
    }
    // The editor finds its shipped files in "data" under the current folder.
    if (chdir(SCRIVLET_SOURCE_DIR) != 0) {
        return Fail("cannot enter the source folder");
    }
    const TemporaryHome home;
    if (!home.Made()) {
        return Fail("cannot make a settings folder in /tmp");
    }
    Editor editor(SCRIVLET_SOURCE_DIR);
    FindBar* bar = editor.Bar();
    const ResultsView* results = editor.Results();
    if (!bar || !results) {
        return Fail("the main layout has no find bar or no search results view");
    }
    if (!editor.HasFullSizeWindow()) {
        return Fail("the window did not open at 1920x1080");
    }

    printf("%-8s %9s %9s %9s %9s %7s %9s %9s %7s %9s\n", "search", "hits", "median_s", "min_s",
           "max_s", "frames", "advance%", "render%", "rest%", "engine_s");
    bool allCounted = true;
    for (const Search& search : kSearches) {
        if (only && strcmp(only, search.name) != 0) {
            continue;
        }
        std::vector<Run> timed;
        for (int i = 0; i < runs; ++i) {
            timed.push_back(editor.Time(*bar, *results, folder, search));
        }
        std::sort(timed.begin(), timed.end(),
                  [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
        const Run& median = timed[timed.size() / 2];
        const double rest = median.seconds - median.advanceSeconds - median.renderSeconds;
        std::vector<double> engineSeconds;
        for (int i = 0; i < runs; ++i) {
            int hits = -1;
            engineSeconds.push_back(TimeEngine(folder, search, &hits));
            if (hits != median.hits) {
                fprintf(stderr, "find_in_files_bench: %s: the engine alone counted %d\n",
                        search.name, hits);
                allCounted = false;
            }
        }
        printf("%-8s %9d %9.3f %9.3f %9.3f %7d %9.1f %9.1f %7.1f %9.3f\n", search.name,
               median.hits, median.seconds, timed.front().seconds, timed.back().seconds,
               median.frames, Percent(median.advanceSeconds, median.seconds),
               Percent(median.renderSeconds, median.seconds), Percent(rest, median.seconds),
               Median(engineSeconds));
        for (const Run& run : timed) {
            if (run.hits < 0 || run.hits != median.hits) {
                fprintf(stderr, "find_in_files_bench: %s ended with \"%s\"\n", search.name,
                        run.lastLine.c_str());
                allCounted = false;
            }
        }
        fflush(stdout);
    }
    return allCounted ? 0 : 1;
}
