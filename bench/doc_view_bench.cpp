// The document view's frame: one full Render of a 1920x1080 view of C++-coloured text from
// the benchmark corpus in /tmp/corpus (made by make-corpus.sh): deep inside a file of
// 2.5 million lines, over one of its 50,000-character lines, and far right in a 5 MB line
// without line breaks; and a frame of UTF-8 text made here (accented Latin, Greek, CJK and
// emoji lines), to set beside the first and beside a frame of ASCII text laid out the same way
// (every line full, the same tabs and trailing spaces), which tells what UTF-8 itself costs from
// what a full frame of text costs. Compare with GlyphCacheFrame of font_bench.cpp, the
// bare text of a frame of the same size. Then the time from a key press to the flipped frame that shows the
// typed character, which needs a display (bench/run-frame-bench.sh starts a virtual one).

#include "app/main_loop.h"
#include "command/command_result.h"
#include "config/prefs_manager.h"
#include "config/widget_history.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/highlighter_language.h"
#include "gui/gui_manager.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "platform/back_buffer.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/resource_manager.h"
#include "platform/window_manager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr char kBigFile[] = "/tmp/corpus/big.txt";
constexpr char kOneLineFile[] = "/tmp/corpus/oneline.txt";
constexpr int kDeepLine = 2000000;
constexpr char kUtf8File[] = "/tmp/scrivlet_doc_view_bench_utf8.txt";
constexpr char kAsciiFile[] = "/tmp/scrivlet_doc_view_bench_ascii.txt";

// What every view needs, made once for the whole run: settings, palette, fonts, icons and
// the languages of data/syntax.
struct Editor {
    Editor()
    {
        prefs.AddDefaults();
        g_prefsManager = &prefs;
        g_widgetHistory = &history;
        g_propFont.Initialise("DejaVu Sans", 8, false);
        g_mainFont.Initialise("DejaVu Sans Mono", 10, true);
        resources = std::make_unique<ResourceManager>(SCRIVLET_SOURCE_DIR "/data");
        g_resourceManager = resources.get();
        gui.LoadColours();
        g_guiManager = &gui;
        if (chdir(SCRIVLET_SOURCE_DIR) == 0) {
            LoadLanguages(prefs);
        }
    }

    PrefsManager prefs;
    WidgetHistory history{"/tmp/scrivlet_doc_view_bench_history.txt"};
    std::unique_ptr<ResourceManager> resources;
    GuiManager gui;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

// A view of the file, laid out over the whole frame and focused, its Document coloured as C++.
// Null, with the benchmark skipped, when the file cannot be read.
std::unique_ptr<DocView> OpenView(benchmark::State& state, const char* path)
{
    Editor& editor = TheEditor();
    auto view = std::make_unique<DocView>(nullptr);
    Document& document = view->GetDocument();
    int percent = 0;
    if (!document.StartLoad(path)) {
        state.SkipWithError("no corpus: run make-corpus.sh");
        return nullptr;
    }
    while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
    }
    document.m_language = FindLanguageForFile("corpus.cpp");
    if (!document.m_language) {
        state.SkipWithError("no C++ language in data/syntax");
        return nullptr;
    }
    view->SetRect(0, 0, kWidth, kHeight);
    editor.gui.m_focus = view.get();
    return view;
}

// Scrolls so that the line is the tenth from the top and the column the middle one, and puts
// the cursor there.
void ShowPosition(DocView& view, int column, int line)
{
    Document& document = view.GetDocument();
    document.SetCursor(column, line, false);
    view.m_vScroll = view.m_vScrollTarget =
        static_cast<double>(std::max(line - 10, 0)) * view.m_lineHeight;
    const double left = static_cast<double>(column - view.VisibleColumns() / 2) * view.m_charWidth;
    view.m_hScroll = view.m_hScrollTarget = std::max(left, 0.0);
}

void RenderFrames(benchmark::State& state, DocView& view)
{
    g_backBuffer.Resize(kWidth, kHeight);
    for (auto _ : state) {
        view.Render();
        benchmark::DoNotOptimize(g_backBuffer.Pixels());
    }
}

void DocViewFrameDeepInBigFile(benchmark::State& state)
{
    const std::unique_ptr<DocView> view = OpenView(state, kBigFile);
    if (!view) {
        return;
    }
    ShowPosition(*view, 4, kDeepLine + 40);
    RenderFrames(state, *view);
}

void DocViewFrameOverLongLine(benchmark::State& state)
{
    const std::unique_ptr<DocView> view = OpenView(state, kBigFile);
    if (!view) {
        return;
    }
    Document& document = view->GetDocument();
    int longest = 0;
    for (int y = 0; y < document.GetNumLines(); ++y) {
        const int length = static_cast<int>(document.GetLine(y).size());
        if (length >= 45000 && length <= 55000) {
            longest = y;
            break;
        }
    }
    state.counters["line length"] = static_cast<double>(document.GetLine(longest).size());
    ShowPosition(*view, static_cast<int>(state.range(0) * document.GetLine(longest).size() / 100),
                 longest);
    RenderFrames(state, *view);
}

void DocViewFrameFarRightInOneLine(benchmark::State& state)
{
    const std::unique_ptr<DocView> view = OpenView(state, kOneLineFile);
    if (!view) {
        return;
    }
    ShowPosition(*view, static_cast<int>(view->GetDocument().GetLine(0).size()) - 1, 0);
    RenderFrames(state, *view);
}

// Lines of at least 230 columns, as wide as the frame, from the four pieces by turns: a tab,
// the piece repeated to 400 bytes, a trailing space.
void WriteTextFile(const char* path, const char* const (&pieces)[4])
{
    std::ofstream out(path, std::ios::binary);
    for (int line = 0; line < 2000; ++line) {
        const std::string piece = pieces[line % 4];
        std::string text;
        while (text.size() < 400) {
            text += piece;
        }
        out << "\t" << text << "\n";
    }
}

// Accented Latin, Greek, CJK and emoji.
void WriteUtf8File()
{
    const char* const pieces[] = {
        "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC" "12 int x = 0; ",
        "\xCE\x91\xCE\xBB\xCF\x86\xCE\xAC\xCE\xB2\xCE\xB7\xCF\x84\xCE\xBF \xCE\xBA\xCE\xB1\xCE\xB9 "
        "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 // \xCF\x83\xCF\x87\xCF\x8C\xCE\xBB\xCE\xB9\xCE\xBF ",
        "\xE6\x96\x87\xE5\xAD\x97\xE5\x88\x97\xE3\x81\xAE\xE8\xA1\xA8\xE7\xA4\xBA \xED\x95\x9C\xEA\xB8\x80 ",
        "\xF0\x9F\x98\x80 \xF0\x9F\x98\x89 ok \xE2\x98\x83 \xF0\x9F\x98\x8E done ",
    };
    WriteTextFile(kUtf8File, pieces);
}

void DocViewFrameOfUtf8Text(benchmark::State& state)
{
    WriteUtf8File();
    const std::unique_ptr<DocView> view = OpenView(state, kUtf8File);
    if (!view) {
        return;
    }
    if (view->GetDocument().m_encoding != Document::Encoding::Utf8) {
        state.SkipWithError("the UTF-8 text was not read as UTF-8");
        return;
    }
    ShowPosition(*view, 4, 1000);
    RenderFrames(state, *view);
}

void DocViewFrameOfAsciiText(benchmark::State& state)
{
    const char* const pieces[] = {
        "cafe naive resume EUR12 int x = 0; ",
        "Alphabet kai logos // scholio ",
        "moji retsu no hyouji hangul ",
        ":-) ;-) ok * B-) done ",
    };
    WriteTextFile(kAsciiFile, pieces);
    const std::unique_ptr<DocView> view = OpenView(state, kAsciiFile);
    if (!view) {
        return;
    }
    ShowPosition(*view, 4, 1000);
    RenderFrames(state, *view);
}

// A key goes down and up with its character, the main loop makes one pass (the character is
// handed to the focused view as the key bindings do, and inserted), and the frame is drawn and
// flipped.
void KeyPressToFlippedFrame(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run bench/run-frame-bench.sh");
        return;
    }
    Editor& editor = TheEditor();
    WindowManager windows;
    g_windowManager = &windows;
    windows.CreateWin(0, 0, kWidth, kHeight, true);
    InputManager input;
    g_inputManager = &input;
    windows.PumpMessages();
    MainLoop loop;
    const MainLoopLinkInstallation loopLink(loop);

    const std::unique_ptr<DocView> view = OpenView(state, kBigFile);
    if (view && (g_backBuffer.Width() != kWidth || g_backBuffer.Height() != kHeight)) {
        state.SkipWithError("the window did not open at 1920x1080");
    } else if (view) {
        editor.gui.m_root = view.get();
        ShowPosition(*view, 4, kDeepLine + 40);
        constexpr int kKeyX = 'X';
        for (auto _ : state) {
            input.HandleKeyMessage(KeyMessage::KeyDown, kKeyX);
            input.HandleCharMessage('x');
            input.HandleKeyMessage(KeyMessage::KeyUp, kKeyX);
            loop.Advance();
            for (int i = 0; i < input.m_numKeysTyped; ++i) {
                const char typed[2] = {static_cast<char>(input.m_keysTyped[i]), '\0'};
                DeleteCommandResult(view->HandleCommand("KeyboardShortcutManager", "insert_text",
                                                        typed));
            }
            loop.Render();
        }
        state.counters["line length"] =
            static_cast<double>(view->GetDocument().GetLine(kDeepLine + 40).size());
    }
    editor.gui.m_root = nullptr;
    g_inputManager = nullptr;
    g_windowManager = nullptr;
}

}  // namespace

BENCHMARK(DocViewFrameDeepInBigFile)->Unit(benchmark::kMillisecond);
BENCHMARK(DocViewFrameOfUtf8Text)->Unit(benchmark::kMillisecond);
BENCHMARK(DocViewFrameOfAsciiText)->Unit(benchmark::kMillisecond);
BENCHMARK(DocViewFrameOverLongLine)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(DocViewFrameFarRightInOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyPressToFlippedFrame)->Unit(benchmark::kMillisecond);
