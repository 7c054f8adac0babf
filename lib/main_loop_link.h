#pragma once

// How code below the main loop reaches it without knowing it: a widget asks for the next frames,
// and a long task (a slow load, a live resize) runs a pass of the loop to keep the window drawn.
// The loop installs itself through a MainLoopLinkInstallation; with none installed both calls
// do nothing.
class MainLoopLink
{
public:
    virtual ~MainLoopLink() = default;

    // The next frames are drawn: the count of passes since input goes back to 0 at once.
    virtual void RequestFrames() = 0;

    // One pass of advance and render, run from inside the current one.
    virtual void RunNestedPass() = 0;

    // Something drawn changes by itself at this clock time (a cursor blinks, a message ends):
    // the loop, which otherwise rests until input, draws a frame then or at its next frame
    // after. A time already past asks for the next frame the loop draws. A request holds for
    // one frame when made while drawing, for one pass otherwise: ask on each.
    virtual void RequestFrameAt(double /*time*/) {}

    // The same, for a change that only repaints the rectangle given in window pixels (a cursor
    // blinking on or off): when nothing else changes, that frame may draw the rectangle alone.
    virtual void RequestBlinkAt(double time, int /*x*/, int /*y*/, int /*width*/, int /*height*/)
    {
        RequestFrameAt(time);
    }
};

// Installs the link for as long as this lives, then puts back the one it replaced.
class MainLoopLinkInstallation
{
public:
    explicit MainLoopLinkInstallation(MainLoopLink& link);
    ~MainLoopLinkInstallation();
    MainLoopLinkInstallation(const MainLoopLinkInstallation&) = delete;
    MainLoopLinkInstallation& operator=(const MainLoopLinkInstallation&) = delete;

private:
    MainLoopLink* m_previous;
};

void RequestFrames();
void RequestFrameAt(double time);
void RequestBlinkAt(double time, int x, int y, int width, int height);

// Returns whether an installed loop ran the pass.
bool RunNestedLoopPass();

// Seconds between the last two advances of the loop; never negative. Animations scale by it.
extern double g_advanceTime;
