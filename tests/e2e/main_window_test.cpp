// The main window as a user sees it on a real X server: its layout, and a splitter dragged by
// the mouse that keeps its place across a restart.

#include "e2e/editor_home.h"
#include "e2e/program_runner.h"
#include "e2e/screen_reader.h"
#include "e2e/x_server_fixture.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr uint32_t kFocusBox = 0xFF7878;  // the dark scheme's inner focus box
// The title names the current document: the untitled one made at start-up.
constexpr const char* kTitle = "Scrivlet - [*** Untitled ***/001]";

class MainWindow : public XServerFixture
{
protected:
    void SetUp() override
    {
        XServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        WriteWindowGeometry(m_appData.Path(), 0, 0, kWidth, kHeight);
    }

    std::string HistoryPath() const { return m_appData.Path() + "/Scrivlet/widget_history.txt"; }

    // Starts the editor and waits for its window to show a drawn frame.
    std::unique_ptr<RunningProgram> Start()
    {
        auto program = std::make_unique<RunningProgram>(
            std::vector<std::string>{SCRIVLET_BINARY},
            EnvironmentOnX(m_display->Name(), m_appData.Path()));
        EXPECT_TRUE(WaitUntil([&] {
            m_window = m_display->FindWindow(kTitle);
            return (!m_window.empty() && IsDrawn()) || !program->IsRunning();
        })) << program->StandardError();
        return program;
    }

    // The file list left of the documents has the focus to start with; a click low in the
    // middle of the window, on the output window's "Commands" page, gives it to the page.
    void FocusTheCommandsPage()
    {
        ASSERT_TRUE(m_display->Drag(m_window, kWidth / 2, kHeight - 50, kWidth / 2, kHeight - 50));
        // Well below the documents' top, where their view's box would be.
        EXPECT_TRUE(WaitUntil([&] { return FocusBoxTop() > kHeight / 4; }))
            << "focus box top " << FocusBoxTop();
    }

    // A frame is drawn: the window shows more than one colour.
    bool IsDrawn()
    {
        const std::vector<uint32_t> screen = ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        for (const uint32_t pixel : screen) {
            if (pixel != screen.front()) {
                return true;
            }
        }
        return false;
    }

    void Stop(RunningProgram& program)
    {
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForExit(kPatience));
    }

    // The first row, down the middle column, of the focus box round the focused widget.
    int FocusBoxTop()
    {
        const std::vector<uint32_t> screen = ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        if (screen.empty()) {
            return -1;
        }
        for (int y = 0; y < kHeight; ++y) {
            if (screen[static_cast<size_t>(y) * kWidth + kWidth / 2] == kFocusBox) {
                return y;
            }
        }
        return -1;
    }

    TemporaryFolder m_appData;
    std::string m_window;
};

}  // namespace

TEST_F(MainWindow, ASplitterDraggedByTheMouseKeepsItsPlaceAcrossARestart)
{
    std::unique_ptr<RunningProgram> first = Start();
    ASSERT_FALSE(m_window.empty());
    FocusTheCommandsPage();
    // The documents over the output window, whose "Commands" page has the focus; the splitter
    // between them lies just above the page's focus box.
    const int pageTop = FocusBoxTop() + 1;
    ASSERT_GT(pageTop, kHeight / 2) << "the output window takes the lower part";

    if (const char* folder = getenv("SCRIVLET_SCREENSHOT_DIR")) {
        SavePicture(std::string(folder) + "/main_window.ppm",
                    ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight), kWidth, kHeight);
    }

    ASSERT_TRUE(m_display->Drag(m_window, kWidth / 2, pageTop - 2, kWidth / 2, 200));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(FocusBoxTop() + 1 - 202) <= 3; }))
        << "page top now " << FocusBoxTop() + 1;
    Stop(*first);
    const std::string history = ReadText(HistoryPath());
    EXPECT_NE(history.find("DocContainerOuterHeight = "), std::string::npos) << history;
    EXPECT_NE(history.find("OutputWindowHeight = "), std::string::npos) << history;

    // Next run the output window starts where the splitter was left.
    std::unique_ptr<RunningProgram> second = Start();
    ASSERT_FALSE(m_window.empty());
    FocusTheCommandsPage();
    EXPECT_LE(std::abs(FocusBoxTop() + 1 - 202), 3);
    Stop(*second);
}
