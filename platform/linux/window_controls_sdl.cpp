// What the program asks of the open window: its state, its caption, the mouse pointer.

#include "platform/linux/sdl_window.h"

#include "platform/input_manager.h"

#include <SDL.h>

#include <thread>

// Turns the program's requests about its window into SDL calls, and answers questions from SDL's
// window flags, the stored client size and the input manager's mouse position. Calls that change
// the SDL window do nothing while there is none. HandleEvent switches mouse capture as buttons go
// down and up, and TakeHandOvers brings the window forward for each request.
void WindowManager::CaptureMouse()
{
    SDL_CaptureMouse(SDL_TRUE);
}

void WindowManager::ReleaseMouse()
{
    SDL_CaptureMouse(SDL_FALSE);
}

void WindowManager::SetCursorShape(int shape)
{
    if (!m_window || !m_window->window || shape < 0 || shape >= kCursorShapeCount) {
        return;
    }
    // The widgets ask on every pass; the display hears only of a change of shape.
    if (shape == m_window->cursorShape) {
        return;
    }
    auto& cursor = m_window->cursors[shape];
    if (!cursor) {
        cursor.reset(SDL_CreateSystemCursor(kCursorShapes[shape]));
    }
    // A cursor SDL could not make leaves cursorShape as it was, so the next call with this shape
    // tries again.
    if (cursor) {
        SDL_SetCursor(cursor.get());
        m_window->cursorShape = shape;
    }
}

bool WindowManager::IsMouseInWindow() const
{
    if (!g_inputManager) {
        return false;
    }
    const int x = g_inputManager->m_mouseX;
    const int y = g_inputManager->m_mouseY;
    return x >= 0 && x <= m_width && y >= 0 && y <= m_height;
}

bool WindowManager::IsMaximised() const
{
    if (!m_window || !m_window->window) {
        return false;
    }
    return (SDL_GetWindowFlags(m_window->window.get()) & SDL_WINDOW_MAXIMIZED) != 0;
}

void WindowManager::SetMaximised(bool maximised)
{
    if (!m_window || !m_window->window) {
        return;
    }
    if (maximised) {
        SDL_MaximizeWindow(m_window->window.get());
    } else {
        SDL_RestoreWindow(m_window->window.get());
    }
}

void WindowManager::BringToFront()
{
    if (!m_window || !m_window->window) {
        return;
    }
    SDL_Window* window = m_window->window.get();
    const Uint32 flags = SDL_GetWindowFlags(window);
    // A hidden window stays hidden; the request is dropped, not kept for later.
    if ((flags & SDL_WINDOW_SHOWN) == 0) {
        return;
    }
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    } else {
        SDL_RaiseWindow(window);
    }
}

void WindowManager::SetTitle(const char* text)
{
    if (m_window && m_window->window) {
        SDL_SetWindowTitle(m_window->window.get(), text);
    }
}

void* WindowManager::NativeWindow() const
{
    // This is the SDL_Window, not the display's own handle, and m_window still owns it.
    return m_window ? m_window->window.get() : nullptr;
}

bool WindowManager::IsWindowThread() const
{
    // The thread is the one that constructed Window, in CreateWin; before that every thread gets
    // false.
    return m_window && m_window->thread == std::this_thread::get_id();
}
