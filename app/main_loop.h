#pragma once

#include "lib/main_loop_link.h"
#include "platform/frame_changes.h"

#include <functional>
#include <limits>
#include <vector>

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
    //
    // A frame draws the whole window when input came, when a change asked for by
    // RequestFrameAt is due, and at least once every kWholeFrameSeconds. Otherwise it draws
    // only the rectangles of the blinks that are due (RequestBlinkAt), or nothing when none is:
    // what is on the screen already is that frame's picture.
    bool Render();

    // Runs until the GuiManager's quit flag is set; g_guiManager must exist.
    void Run();

    // Sets m_framesSinceInput to 0.
    void RequestFrames() override;

    // Keeps the earliest time asked for. What asks while a frame is drawn holds until the next
    // frame is drawn, what asks in an advance until the next advance: each asks again then.
    void RequestFrameAt(double time) override;
    // Kept like RequestFrameAt, with the rectangle that changes.
    void RequestBlinkAt(double time, int x, int y, int width, int height) override;

    // The longest run of frames that draw only blinks (or nothing): whatever changed without
    // asking for a frame is drawn within this time.
    static constexpr double kWholeFrameSeconds = 5.0;

    // What the last frame drew.
    enum class FrameDrawn { Nothing, Whole, Blinks };
    FrameDrawn m_lastFrame = FrameDrawn::Nothing;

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
    struct Blink {
        double time;
        PixelRect rect;
    };

    // Render without its profiling: requires the GuiManager.
    bool DrawFrameIfDue();
    // The kind of frame due now, and the rectangles a frame of blinks draws.
    FrameDrawn ChooseFrame(double now, std::vector<PixelRect>* blinks) const;
    void DrawWhole();
    void DrawBlinks(const std::vector<PixelRect>& blinks);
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
    // The same for blinks.
    std::vector<Blink> m_frameBlinks;
    std::vector<Blink> m_passBlinks;
    double m_wholeFrameTime = -std::numeric_limits<double>::infinity();
    // Something drawn has changed since the last whole frame (a request for a time already
    // past, or a new frame rate): the next frame drawn is a whole one.
    bool m_wholeFrameDue = false;
    bool m_drawing = false;
};
