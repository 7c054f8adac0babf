#include "app/main_loop.h"

#include "editor/crash_recovery.h"
#include "editor/debugger.h"
#include "gui/gui_manager.h"
#include "lib/frame_rate_counter.h"
#include "lib/hi_res_time.h"
#include "lib/profile_section.h"
#include "lib/profiler.h"
#include "platform/back_buffer.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"
#include "system/file_update_watcher.h"
#include "system/termination_signal.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr int kFramesDrawnAfterInput = 5;
constexpr double kIdleFrameInterval = 0.2;
constexpr double kShortRest = 0.001;
// Passes go on at least this often while nothing is drawn: for what polls in its advance (the
// debugger, the recovery files, the file watcher's findings, a termination signal) and for the
// clock, which stands still over a gap of more than a second.
constexpr double kLongestRest = 0.5;
constexpr double kAfterFirstFrameDelay = 0.1;
// More blinks than this at once are drawn as a whole frame.
constexpr size_t kMostBlinksDrawn = 4;

}  // namespace

void MainLoop::Advance()
{
    m_passChangeTime = std::numeric_limits<double>::infinity();
    m_passBlinks.clear();
    // Input: the previous frame's messages are published, then this frame's are collected.
    if (g_inputManager) {
        ProfileSection section("InputManagerAdvance");
        g_inputManager->Advance();
        // Whatever came in (a mouse move over something that lights up, an exposure) is shown
        // by the next frame the loop draws.
        if (g_windowManager && g_windowManager->PumpMessages()) {
            RequestFrameAt(0.0);
        }
        // The window's close button asks the GUI to end.
        if (g_inputManager->m_quitRequested) {
            g_inputManager->m_quitRequested = false;
            if (g_guiManager) {
                g_guiManager->RequestExit();
            }
        }
        if (g_inputManager->m_windowHasFocus != m_windowWasFocused) {
            m_windowWasFocused = g_inputManager->m_windowHasFocus;
            g_fileUpdateWatcher.SetAppActive(m_windowWasFocused);
        }
    }
    // A termination signal asks the same, and so does the end of what the editor was started
    // to wait for.
    if (TakeTerminationRequest() && g_guiManager) {
        g_guiManager->RequestExit();
    }
    if (m_endWhen && m_endWhen()) {
        m_endWhen = nullptr;
        if (g_guiManager) {
            g_guiManager->RequestExit();
        }
    }

    const double now = GetHighResTime();
    if (!m_hasAdvanced) {
        m_hasAdvanced = true;
        m_lastAdvanceTime = now;
    }
    g_advanceTime = now > m_lastAdvanceTime ? now - m_lastAdvanceTime : 0.0;
    m_lastAdvanceTime = now;

    if (g_guiManager) {
        g_guiManager->Advance();
    }
    if (g_debugger) {
        ProfileSection section("Debugger");
        g_debugger->Poll(now);
    }
    if (g_crashRecovery) {
        ProfileSection section("CrashRecovery");
        g_crashRecovery->Advance(now);
    }

    g_profiler.Advance();
}

bool MainLoop::Render()
{
    // Drawing is in progress from just before "Render" opens to just before it closes: by its
    // end the flip has pushed the frame out, so there is nothing left to flush.
    g_profiler.m_insideRenderFrame = true;
    g_profiler.StartProfile("Render");
    const bool drawn = g_guiManager && DrawFrameIfDue();
    g_profiler.m_insideRenderFrame = false;
    g_profiler.EndProfile();
    return drawn;
}

MainLoop::FrameDrawn MainLoop::ChooseFrame(double now, std::vector<PixelRect>* blinks) const
{
    if (FramesWanted() || m_wholeFrameDue || std::min(m_frameChangeTime, m_passChangeTime) <= now ||
        now >= m_wholeFrameTime + kWholeFrameSeconds) {
        return FrameDrawn::Whole;
    }
    for (const std::vector<Blink>* list : {&m_frameBlinks, &m_passBlinks}) {
        for (const Blink& blink : *list) {
            if (blink.time <= now) {
                blinks->push_back(blink.rect);
            }
        }
    }
    if (blinks->size() > kMostBlinksDrawn) {
        return FrameDrawn::Whole;
    }
    return blinks->empty() ? FrameDrawn::Nothing : FrameDrawn::Blinks;
}

void MainLoop::DrawWhole()
{
    g_guiManager->Render();
}

void MainLoop::DrawBlinks(const std::vector<PixelRect>& blinks)
{
    // The whole widget tree is gone through for each rectangle, so every widget asks again for
    // what it shows next; only the pixels inside the rectangle are drawn.
    for (const PixelRect& rect : blinks) {
        g_backBuffer.LimitDrawing(rect.x, rect.y, rect.width, rect.height);
        g_guiManager->Render();
    }
    g_backBuffer.LiftLimit();
}

bool MainLoop::DrawFrameIfDue()
{
    const double now = GetHighResTime();
    if (g_inputManager && g_inputManager->m_lmb) {
        m_framesSinceInput = 0;
    }
    bool drawn = false;
    std::vector<PixelRect> blinks;
    if (m_framesSinceInput < kFramesDrawnAfterInput || now > m_renderDeadline) {
        m_lastFrame = ChooseFrame(now, &blinks);
        // A frame that draws nothing leaves the requests made by the last frame drawn in force.
        if (m_lastFrame != FrameDrawn::Nothing) {
            m_frameChangeTime = std::numeric_limits<double>::infinity();
            m_frameBlinks.clear();
            m_drawing = true;
            if (m_lastFrame == FrameDrawn::Whole) {
                // What asks while this frame is drawn asks for the next one.
                m_wholeFrameDue = false;
                DrawWhole();
                m_wholeFrameTime = now;
            } else {
                DrawBlinks(blinks);
            }
            m_drawing = false;
        }
        m_renderDeadline = GetHighResTime() + kIdleFrameInterval;
        drawn = true;
    }
    ++m_framesSinceInput;

    if (drawn) {
        ProfileSection section("Flip");
        if (g_windowManager && m_lastFrame == FrameDrawn::Whole) {
            g_windowManager->Flip();
        } else if (g_windowManager && m_lastFrame == FrameDrawn::Blinks) {
            g_windowManager->Flip(blinks);
        }
        const int shownRate = g_frameRate.m_fps;
        g_frameRate.Step(now);
        // The menu bar shows the rate: the next frame, when it comes, draws the new figure. It
        // is not brought forward, which would change the rate again.
        if (g_frameRate.m_fps != shownRate) {
            m_wholeFrameDue = true;
        }
    }
    return drawn;
}

void MainLoop::RequestFrames()
{
    m_framesSinceInput = 0;
}

void MainLoop::RequestFrameAt(double time)
{
    double& earliest = m_drawing ? m_frameChangeTime : m_passChangeTime;
    earliest = std::min(earliest, time);
    // A change already made is drawn by the next frame, whenever that comes: it is a whole one.
    if (time <= GetHighResTime()) {
        m_wholeFrameDue = true;
    }
}

void MainLoop::RequestBlinkAt(double time, int x, int y, int width, int height)
{
    std::vector<Blink>& blinks = m_drawing ? m_frameBlinks : m_passBlinks;
    const PixelRect rect{x, y, width, height};
    for (Blink& blink : blinks) {
        if (blink.rect.x == x && blink.rect.y == y && blink.rect.width == width &&
            blink.rect.height == height) {
            blink.time = std::min(blink.time, time);
            return;
        }
    }
    blinks.push_back(Blink{time, rect});
}

void MainLoop::RunNestedPass()
{
    Advance();
    Render();
}

bool MainLoop::FramesWanted() const
{
    return m_framesSinceInput < kFramesDrawnAfterInput ||
           (g_inputManager && g_inputManager->m_lmb);
}

double MainLoop::RestTime(double now) const
{
    if (FramesWanted()) {
        return kShortRest;
    }
    double change = std::min(m_frameChangeTime, m_passChangeTime);
    for (const std::vector<Blink>* list : {&m_frameBlinks, &m_passBlinks}) {
        for (const Blink& blink : *list) {
            change = std::min(change, blink.time);
        }
    }
    double wake = std::max(change, m_renderDeadline);
    if (m_afterFirstFrames && m_firstFrameTime >= 0.0) {
        wake = std::min(wake, m_firstFrameTime + kAfterFirstFrameDelay);
    }
    return std::clamp(wake - now, kShortRest, kLongestRest);
}

void MainLoop::Rest()
{
    const double seconds = RestTime(GetHighResTime());
    // An idle editor sleeps until something happens instead of waking every millisecond.
    if (seconds > kShortRest && g_windowManager) {
        g_windowManager->WaitForMessages(seconds);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

void MainLoop::Run()
{
    while (!g_guiManager->m_quit) {
        Advance();
        if (Render() && m_firstFrameTime < 0.0) {
            m_firstFrameTime = GetHighResTime();
        }
        // The window has shown its first frames: the user sees the editor before the work
        // starts. The work waits for the frames drawn after start-up, or for a tenth of a
        // second while frames go on (an animation, a held button), not for an idle pause.
        if (m_afterFirstFrames && m_firstFrameTime >= 0.0 &&
            (!FramesWanted() ||
             GetHighResTime() >= m_firstFrameTime + kAfterFirstFrameDelay)) {
            const std::function<void()> work = std::move(m_afterFirstFrames);
            m_afterFirstFrames = nullptr;
            work();
        }
        ProfileSection section("Sleep");
        Rest();
    }
}
