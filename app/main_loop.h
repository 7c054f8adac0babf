#pragma once

#include "lib/main_loop_link.h"

#include <functional>
#include <limits>

// The game-style loop: advance everything, draw when something may have changed, then rest:
// 1 ms while frames are wanted, otherwise until the next event or the next moment something
// drawn changes by itself.
class MainLoop : public MainLoopLink
{
public:
    // One pass of input, timing and widget advance. Also called from inside the window's
    // message handling while the window is being resized and by slow document loads.
    void Advance();

    // Draws a frame on each of the five passes after input, every pass while the left button
    // is held, and otherwise once the 0.2 s deadline has passed. Returns whether it drew.
    bool Render();

    // Runs until the GuiManager's quit flag is set; g_guiManager must exist.
    void Run();

    // Sets m_framesSinceInput to 0.
    void RequestFrames() override;

    // Keeps the earliest time asked for. What asks while a frame is drawn holds until the next
    // frame is drawn, what asks in an advance until the next advance: each asks again then.
    void RequestFrameAt(double time) override;

    // Advance, then Render.
    void RunNestedPass() override;

    // Passes since the last input or the last request for frames.
    int m_framesSinceInput = 0;

    // Run once, after the first frame and the frames that follow it were drawn (at the latest
    // a tenth of a second after the first frame): start-up work that need not keep the window
    // from showing, nor slow its first frames.
    std::function<void()> m_afterFirstFrames;

    // Asked each pass; once it answers true the GUI is asked to end (as by the window's close
    // button) and it is not asked again.
    std::function<bool()> m_endWhen;

    // How long the loop rests after this pass, in seconds: 1 ms while input came in the last
    // five passes or the left button is held; otherwise until the next frame that shows a
    // change (the time asked for by RequestFrameAt, but not before the render deadline) or the
    // start-up work is due, at least 1 ms and at most half a second. An event cuts it short.
    double RestTime(double now) const;

    // Sleeps for RestTime, waking early for an event when the rest is a long one.
    void Rest();

private:
    // Render without its profiling: requires the GuiManager.
    bool DrawFrameIfDue();
    // A frame is drawn on every pass: input came in the last five passes or the left button
    // is held.
    bool FramesWanted() const;

    bool m_hasAdvanced = false;
    double m_firstFrameTime = -1.0;
    // The window's focus as seen at the previous advance.
    bool m_windowWasFocused = false;
    double m_lastAdvanceTime = 0.0;
    double m_renderDeadline = 0.0;
    // The earliest moments asked for by RequestFrameAt while the last frame was drawn, and
    // since this pass began.
    double m_frameChangeTime = std::numeric_limits<double>::infinity();
    double m_passChangeTime = std::numeric_limits<double>::infinity();
    bool m_drawing = false;
};
