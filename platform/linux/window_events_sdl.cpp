// Waiting for and handling the window's events: its own take effect here, input goes on to the
// input manager.

#include "platform/linux/sdl_window.h"

#include "lib/main_loop_link.h"
#include "platform/clipboard.h"
#include "platform/input_manager.h"
#include "platform/linux/sdl_input_translation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

void WindowManager::WaitForMessages(double seconds)
{
    // Rounded up: a wait for a moment something changes ends after it, not just before.
    const int milliseconds = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
    // With no event argument SDL only waits; the event stays in the queue.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void WindowManager::WakeFromAnyThread()
{
    // SDL's queue takes events from any thread, and one pushed ends the wait of its loop.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

bool WindowManager::PumpMessages()
{
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Window::HandleEvent(*this, event);
        any = true;
    }
    g_clipboard.Pump();
    TakeHandOvers();
    return any;
}

void WindowManager::ClientMoved(int clientX, int clientY)
{
    m_left = clientX - m_borderWidth;
    m_top = clientY - m_titleHeight - m_borderWidth;
}

void WindowManager::DroppedFile(const char* path)
{
    if (m_fileOpenHandler && path) {
        m_fileOpenHandler->OpenFileRequest(path);
    }
}

void WindowManager::Window::HandleEvent(WindowManager& manager, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // Shown, exposed, resized, restored: the display may have lost what the window showed.
        if (manager.m_window) {
            manager.m_window->shownStale = true;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            manager.ReadFrameSizes();
            manager.ClientMoved(event.window.data1, event.window.data2);
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            manager.ClientResized(event.window.data1, event.window.data2);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            RequestFrames();
            return;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A drag that leaves the window keeps reporting to it until the button goes up.
        manager.CaptureMouse();
        break;
    case SDL_MOUSEBUTTONUP:
        manager.ReleaseMouse();
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        if (event.type == SDL_DROPFILE) {
            manager.DroppedFile(event.drop.file);
        }
        SDL_free(event.drop.file);
        return;
    default:
        break;
    }
    if (g_inputManager) {
        TranslateSdlInputEvent(event, *g_inputManager);
    }
}
