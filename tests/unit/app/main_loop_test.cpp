#include "app/main_loop.h"
#include "command/command_result.h"
#include "gui/gui_manager.h"
#include "gui/widget.h"
#include "lib/frame_rate_counter.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profiler.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/input_manager.h"
#include "system/termination_signal.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <vector>

namespace {

double g_fakeSeconds = 0.0;

double FakeClock()
{
    return g_fakeSeconds;
}

class MainLoopTest : public testing::Test
{
protected:
    MainLoopTest()
    {
        g_fakeSeconds = 100.0;
        SetHighResClockSourceForTesting(FakeClock);
        g_guiManager = &m_gui;
    }
    ~MainLoopTest() override
    {
        g_guiManager = nullptr;
        SetHighResClockSourceForTesting(nullptr);
    }

    // One pass; returns whether it drew.
    bool Pass(double secondsLater)
    {
        g_fakeSeconds += secondsLater;
        m_loop.Advance();
        return m_loop.Render();
    }

    GuiManager m_gui;
    MainLoop m_loop;
};

// Asks for a frame at its next blink whenever it is drawn.
class BlinkingWidget : public Widget
{
public:
    BlinkingWidget(MainLoop& loop, double blink)
        : Widget("Cursor", nullptr, 10, 10), m_loop(loop), m_blink(blink)
    {
    }
    void Render() override { m_loop.RequestFrameAt(m_blink); }

private:
    MainLoop& m_loop;
    double m_blink;
};

// Fills the whole buffer with a new shade on every frame it is drawn, and has a cursor in its
// corner that blinks every half second.
class RepaintingWidget : public Widget
{
public:
    explicit RepaintingWidget(MainLoop& loop) : Widget("Page", nullptr, 40, 30), m_loop(loop) {}
    void Render() override
    {
        ++m_shade;
        DrawFilledBox(0, 0, 40, 30, Colour{static_cast<uint8_t>(m_shade), 0, 0, 255});
        if (m_blink > 0.0) {
            if (GetHighResTime() >= m_blink) {
                m_blink = GetHighResTime() + 0.5;
            }
            m_loop.RequestBlinkAt(m_blink, 2, 3, 4, 5);
        }
        for (const double time : m_changes) {
            m_loop.RequestFrameAt(time);
        }
    }
    int Shade(int x, int y) const { return static_cast<int>(g_backBuffer.GetPixel(x, y) >> 16); }

    MainLoop& m_loop;
    int m_shade = 0;
    double m_blink = 0.0;
    std::vector<double> m_changes;
};

}  // namespace

TEST_F(MainLoopTest, AnIdleFrameDrawsOnlyTheBlinksDueAndAWholeFrameWhenAnythingElseChanged)
{
    g_backBuffer.Resize(40, 30);
    RepaintingWidget page(m_loop);
    m_gui.m_root = &page;
    // The frame rate shown stays as it is while this runs.
    g_frameRate.m_nextTime = GetHighResTime() + 2.0;
    page.m_blink = GetHighResTime() + 0.3;
    for (int pass = 0; pass < 5; ++pass) {
        Pass(0.001);
    }
    const int wholeShade = page.Shade(20, 20);

    // The blink is due: the widgets are drawn again inside the cursor's rectangle alone.
    EXPECT_TRUE(Pass(0.3));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Blinks);
    EXPECT_EQ(page.Shade(20, 20), wholeShade);
    EXPECT_EQ(page.Shade(1, 3), wholeShade);
    EXPECT_EQ(page.Shade(2, 3), page.m_shade);
    EXPECT_EQ(page.Shade(5, 7), page.m_shade);
    EXPECT_EQ(page.Shade(6, 8), wholeShade);

    // Past the deadline with nothing due, nothing is drawn and the requests stay.
    const int shade = page.m_shade;
    EXPECT_TRUE(Pass(0.25));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Nothing);
    EXPECT_EQ(page.m_shade, shade);
    EXPECT_NEAR(m_loop.RestTime(GetHighResTime()), page.m_blink - GetHighResTime(), 1e-9);

    // A change already made, asked for by an advance that draws no frame, still makes the next
    // frame drawn a whole one; so does a change asked for by a frame once it comes due.
    m_loop.RequestFrameAt(0.0);
    EXPECT_FALSE(Pass(0.001));
    EXPECT_TRUE(Pass(0.2));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Whole);
    EXPECT_EQ(page.Shade(20, 20), page.m_shade);
    page.m_changes = {GetHighResTime() + 0.25};
    EXPECT_TRUE(Pass(0.21));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Blinks);
    page.m_changes.clear();
    EXPECT_TRUE(Pass(0.21));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Whole);

    // However quiet, a whole frame comes at least every kWholeFrameSeconds.
    const double lastWhole = GetHighResTime();
    while (GetHighResTime() + 0.21 < lastWhole + MainLoop::kWholeFrameSeconds) {
        g_frameRate.m_nextTime = GetHighResTime() + 1.5;  // the rate shown stays
        EXPECT_TRUE(Pass(0.21));
        EXPECT_NE(m_loop.m_lastFrame, MainLoop::FrameDrawn::Whole);
    }
    EXPECT_TRUE(Pass(0.21));
    EXPECT_EQ(m_loop.m_lastFrame, MainLoop::FrameDrawn::Whole);

    m_gui.m_root = nullptr;
    g_backBuffer.Resize(0, 0);
}

TEST_F(MainLoopTest, DrawsFivePassesAfterInputThenEveryFifthOfASecond)
{
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_TRUE(Pass(0.001)) << "pass " << pass;
    }
    // Idle: the deadline is 0.2 s after the last drawn frame.
    EXPECT_FALSE(Pass(0.001));
    EXPECT_FALSE(Pass(0.15));
    EXPECT_TRUE(Pass(0.1));
    EXPECT_FALSE(Pass(0.1));
    EXPECT_FALSE(Pass(0.09));
    EXPECT_TRUE(Pass(0.02));

    // Input (or an animating widget) asks for the next five frames.
    m_loop.m_framesSinceInput = 0;
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_TRUE(Pass(0.001)) << "pass " << pass;
    }
    EXPECT_FALSE(Pass(0.001));
}

TEST_F(MainLoopTest, RestsBrieflyWhileFramesAreWantedAndOtherwiseUntilTheNextChangeIsShown)
{
    for (int pass = 0; pass < 4; ++pass) {
        Pass(0.001);
        EXPECT_DOUBLE_EQ(m_loop.RestTime(GetHighResTime()), 0.001) << "pass " << pass;
    }
    Pass(0.001);  // the fifth frame after input; its deadline is 0.2 s on
    ASSERT_EQ(m_loop.m_framesSinceInput, 5);
    const double now = GetHighResTime();
    // Nothing drawn changes: the longest rest.
    EXPECT_NEAR(m_loop.RestTime(now), 0.5, 1e-9);
    // A cursor that blinks in 0.3 s.
    m_loop.RequestFrameAt(now + 0.3);
    EXPECT_NEAR(m_loop.RestTime(now), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(m_loop.RestTime(now + 0.35), 0.001);  // overdue: draw soon
    // A change sooner than the deadline waits for it: frames stay at most five a second.
    m_loop.RequestFrameAt(now + 0.05);
    EXPECT_NEAR(m_loop.RestTime(now), 0.2, 1e-9);

    // A widget asking for frames, or a held left button, brings the short rest back.
    m_loop.m_framesSinceInput = 0;
    EXPECT_DOUBLE_EQ(m_loop.RestTime(now), 0.001);
}

TEST_F(MainLoopTest, ARequestMadeWhileDrawingHoldsUntilTheNextFrameAndOneInAnAdvanceForAPass)
{
    for (int pass = 0; pass < 5; ++pass) {
        Pass(0.001);
    }
    // As a blinking cursor asks while it is drawn.
    const double blink = GetHighResTime() + 0.5;
    BlinkingWidget cursor(m_loop, blink);
    m_gui.m_root = &cursor;
    m_loop.RequestFrameAt(0.0);  // the widget is new: the next frame draws the whole window
    EXPECT_TRUE(Pass(0.3));
    m_gui.m_root = nullptr;
    // A pass that draws nothing keeps it.
    EXPECT_FALSE(Pass(0.01));
    EXPECT_NEAR(m_loop.RestTime(GetHighResTime()), blink - GetHighResTime(), 1e-9);
    // An advance's request lasts only for its pass.
    m_loop.RequestFrameAt(GetHighResTime() + 0.19);
    EXPECT_NEAR(m_loop.RestTime(GetHighResTime()), 0.19, 1e-9);
    EXPECT_FALSE(Pass(0.01));
    EXPECT_NEAR(m_loop.RestTime(GetHighResTime()), blink - GetHighResTime(), 1e-9);
    // The frame that shows the blink asks for nothing more: the longest rest.
    EXPECT_TRUE(Pass(blink - GetHighResTime() + 0.001));
    EXPECT_NEAR(m_loop.RestTime(GetHighResTime()), 0.5, 1e-9);
}

TEST_F(MainLoopTest, AdvanceTimeFollowsTheClockAndIsNeverNegative)
{
    Pass(0.0);
    EXPECT_EQ(g_advanceTime, 0.0);  // the first advance has nothing to measure against
    Pass(0.25);
    EXPECT_DOUBLE_EQ(g_advanceTime, 0.25);
    Pass(-3.0);  // the clock stands still over a step backwards
    EXPECT_EQ(g_advanceTime, 0.0);
    Pass(5.0);  // and over a gap of more than a second
    EXPECT_EQ(g_advanceTime, 0.0);
    Pass(0.5);
    EXPECT_DOUBLE_EQ(g_advanceTime, 0.5);
}

TEST_F(MainLoopTest, RequestsAndNestedPassesReachTheLoopOnlyWhileItIsInstalled)
{
    for (int pass = 0; pass < 5; ++pass) {
        Pass(0.001);
    }
    RequestFrames();
    EXPECT_FALSE(RunNestedLoopPass());
    EXPECT_EQ(m_loop.m_framesSinceInput, 5);
    {
        const MainLoopLinkInstallation link(m_loop);
        RequestFrames();
        EXPECT_EQ(m_loop.m_framesSinceInput, 0);  // at once, not at the next pass
        g_fakeSeconds += 0.25;
        EXPECT_TRUE(RunNestedLoopPass());  // an advance, then a drawn frame
        EXPECT_DOUBLE_EQ(g_advanceTime, 0.25);
        EXPECT_EQ(m_loop.m_framesSinceInput, 1);
    }
    RequestFrames();
    EXPECT_FALSE(RunNestedLoopPass());
    EXPECT_EQ(m_loop.m_framesSinceInput, 1);
}

TEST_F(MainLoopTest, RunEndsAfterThePassThatTurnsAnExitRequestIntoQuit)
{
    m_gui.RequestExit();
    m_loop.Run();
    EXPECT_TRUE(m_gui.m_quit);
    EXPECT_FALSE(m_gui.m_exitRequested);

    // The GuiManager's commands answer nothing at all.
    EXPECT_EQ(m_gui.HandleCommand("Test", "exit", nullptr), nullptr);
    EXPECT_TRUE(m_gui.m_exitRequested);
}

TEST_F(MainLoopTest, TerminationSignalEndsTheLoopLikeTheCloseButton)
{
    InstallTerminationHandler();
    raise(SIGTERM);
    m_loop.Run();
    EXPECT_TRUE(m_gui.m_quit);
}

TEST(FrameRateCounter, CountsFramesPerSecondWindow)
{
    struct Row {
        double nextTime;
        int frameCount;
        double now;
        int expectedFps;
        int expectedFrameCount;
        double expectedNextTime;
    };
    const Row rows[] = {
        {10.0, 3, 9.5, 0, 4, 10.0},    // inside the window: counts
        {10.0, 59, 10.01, 60, 0, 11.0},  // the window closes: the next one follows on
        {10.0, 5, 13.0, 6, 0, 14.0},     // after a long stall the next window starts now
        {10.0, 5, 7.0, 0, 6, 8.0},       // a window far in the future is pulled back
    };
    for (const Row& row : rows) {
        FrameRateCounter counter;
        counter.m_nextTime = row.nextTime;
        counter.m_frameCount = row.frameCount;
        counter.Step(row.now);
        EXPECT_EQ(counter.m_fps, row.expectedFps);
        EXPECT_EQ(counter.m_frameCount, row.expectedFrameCount);
        EXPECT_DOUBLE_EQ(counter.m_nextTime, row.expectedNextTime);
    }
}

TEST_F(MainLoopTest, CloseButtonEndsTheLoopAtTheNextAdvance)
{
    InputManager input;
    g_inputManager = &input;
    input.RequestQuit();
    m_loop.Run();
    EXPECT_TRUE(m_gui.m_quit);
    EXPECT_FALSE(input.m_quitRequested);
    g_inputManager = nullptr;
}

TEST_F(MainLoopTest, AHeldLeftButtonDrawsEveryPass)
{
    InputManager input;
    g_inputManager = &input;
    for (int pass = 0; pass < 6; ++pass) {
        Pass(0.001);
    }
    EXPECT_FALSE(Pass(0.001));

    input.HandleMouseButton(MouseButton::Left, true);
    for (int pass = 0; pass < 20; ++pass) {
        EXPECT_TRUE(Pass(0.001)) << "pass " << pass;
    }
    input.HandleMouseButton(MouseButton::Left, false);
    for (int pass = 0; pass < 6; ++pass) {
        Pass(0.001);
    }
    EXPECT_FALSE(Pass(0.001));
    g_inputManager = nullptr;
}

TEST_F(MainLoopTest, PassesAreProfiledWithFlipInsideRenderAndFlushedOnlyWhileDrawing)
{
    InputManager input;
    g_inputManager = &input;
    static int flushes = 0;
    static int flushesOutsideFrame = 0;
    flushes = 0;
    flushesOutsideFrame = 0;
    g_profiler.m_flushBeforeTiming = true;
    g_profiler.m_flushDrawing = [] {
        ++flushes;
        flushesOutsideFrame += g_profiler.m_insideRenderFrame ? 0 : 1;
    };
    // A fresh window, free of what earlier tests' passes counted, ending one second from now.
    g_profiler.m_endOfSecond = -1.0;
    g_profiler.Advance();
    ProfiledElement& root = g_profiler.RootElement();
    // Expanding "Render" before its first use also times the first pass's "Flip".
    root.FindOrAddChild("Render")->m_isExpanded = true;

    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(Pass(0.001));
        EXPECT_FALSE(g_profiler.m_insideRenderFrame);
        EXPECT_EQ(g_profiler.CurrentElement(), &root);
    }
    // Each drawn frame flushes as "Render" opens and as "GuiManagerRender" and "Flip" open
    // and close.
    EXPECT_EQ(flushes, 15);
    EXPECT_EQ(flushesOutsideFrame, 0);

    // The fourth advance closes the window after its input step.
    Pass(1.0);
    ProfiledElement* render = root.FindOrAddChild("Render");
    EXPECT_EQ(render->m_lastNumCalls, 3);
    EXPECT_EQ(render->FindOrAddChild("Flip")->m_lastNumCalls, 3);
    EXPECT_EQ(root.FindOrAddChild("InputManagerAdvance")->m_lastNumCalls, 4);

    ProfiledElement* sleep = root.FindOrAddChild("Sleep");
    const int sleepsBefore = sleep->m_currentNumCalls;
    m_gui.RequestExit();
    m_loop.Run();
    EXPECT_EQ(sleep->m_currentNumCalls, sleepsBefore + 1);

    render->m_isExpanded = false;
    g_profiler.m_flushBeforeTiming = false;
    g_profiler.m_flushDrawing = nullptr;
    g_inputManager = nullptr;
}
