#pragma once

// Sends a few small changed rectangles of the window surface to the X server as plain image
// requests, and does not wait for the server to take them. SDL's own update waits for the
// server's reply after every call, which wakes the process once more for each blink of a cursor.
// Bigger changes, and any window not on X, go through SDL as before.

#include "platform/frame_changes.h"

#include <SDL.h>

#include <memory>
#include <vector>

class X11FrameUpload
{
public:
    X11FrameUpload();
    ~X11FrameUpload();
    X11FrameUpload(const X11FrameUpload&) = delete;
    X11FrameUpload& operator=(const X11FrameUpload&) = delete;

    // True when the rectangles of `surface` (the window's own) were sent; false when the caller
    // should send them through SDL: too large a change, a window not on X, or a surface whose
    // layout the window's visual does not share.
    bool Send(SDL_Window* window, SDL_Surface* surface, const std::vector<PixelRect>& rects);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
