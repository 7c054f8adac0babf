#pragma once

// The SDL side of the WindowManager, shared by the files that implement it on Linux.

#include "platform/clipboard.h"
#include "platform/linux/x11_frame_upload.h"
#include "platform/window_manager.h"

#include <SDL.h>

#include <iterator>
#include <memory>
#include <thread>

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlCursorDeleter {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};

// The pointer shapes by the number SetCursorShape takes.
inline constexpr SDL_SystemCursor kCursorShapes[] = {
    SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_SIZEWE,
    SDL_SYSTEM_CURSOR_SIZENS};
inline constexpr int kCursorShapeCount = static_cast<int>(std::size(kCursorShapes));

// The SDL objects behind the window; the video subsystem is held for as long as this exists.
struct WindowManager::Window {
    bool videoStarted = false;
    std::thread::id thread = std::this_thread::get_id();
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    // Made on first use; they go before the video subsystem does.
    std::unique_ptr<SDL_Cursor, SdlCursorDeleter> cursors[kCursorShapeCount];
    int cursorShape = -1;  // the one last set, -1 for SDL's own
    // What the window surface last showed whole; a frame may send only its changes while the
    // surface is that one, at that size, and the display has not lost the window's contents.
    SDL_Surface* shownSurface = nullptr;
    int shownWidth = 0;
    int shownHeight = 0;
    bool shownStale = true;
    // Small changes go to an X display without waiting for it.
    std::unique_ptr<X11FrameUpload> upload = std::make_unique<X11FrameUpload>();

    ~Window()
    {
        for (auto& cursor : cursors) {
            cursor.reset();
        }
        upload.reset();
        window.reset();
        // The clipboard's own X connection goes with the window: a display that ends after
        // the window (a test's X server) must not take the process down with it.
        g_clipboard.Close();
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    static void HandleEvent(WindowManager& manager, const SDL_Event& event);
};
