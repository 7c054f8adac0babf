// The main window on a real X server with no window manager to keep its size hints: sized
// below its minimum from outside, it grows back to the minimum and the editor runs on.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The smallest client area the window takes, as for a saved geometry.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr const char* kTitle = "Scrivlet - [*** Untitled ***/001]";

class WindowMinimum : public EditorOnX
{
protected:
    bool HasSize(int width, int height)
    {
        int w = 0;
        int h = 0;
        return m_display->WindowSize(m_window, &w, &h) && w == width && h == height;
    }

};

}  // namespace

TEST_F(WindowMinimum, AWindowSizedBelowItsMinimumGrowsBackAndTheEditorRunsOn)
{
    RunningProgram editor({SCRIVLET_BINARY}, EnvironmentOnX(m_display->Name(), m_appData.Path()));
    ASSERT_TRUE(WaitUntil([&] {
        m_window = m_display->FindWindow(kTitle);
        return !m_window.empty() || !editor.IsRunning();
    })) << editor.StandardError();
    ASSERT_FALSE(m_window.empty()) << editor.StandardError();
    ASSERT_TRUE(WaitUntil([&] { return HasSize(900, 600); }));

    struct Resize {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    const Resize resizes[] = {
        {100, 60, kMinimumWidth, kMinimumHeight},
        {700, 120, 700, kMinimumHeight},
        {200, 500, kMinimumWidth, 500},
    };
    for (const Resize& resize : resizes) {
        SCOPED_TRACE(std::to_string(resize.width) + "x" + std::to_string(resize.height));
        ASSERT_TRUE(m_display->ResizeWindow(m_window, resize.width, resize.height));
        EXPECT_TRUE(
            WaitUntil([&] { return HasSize(resize.expectedWidth, resize.expectedHeight); }));
        ASSERT_TRUE(editor.IsRunning()) << editor.StandardError();
    }
    // A "Serious Error" box would be waiting for its answer and would have said so here.
    EXPECT_EQ(m_display->FindWindow("Serious Error"), "");
    EXPECT_EQ(editor.StandardError().find("ContainerTabbed"), std::string::npos)
        << editor.StandardError();

    editor.Signal(SIGTERM);
    ASSERT_TRUE(editor.WaitForExit(kPatience));
}
