// The back buffer at the client size, shown in the window; a resize remakes it and redraws.

#include "platform/linux/sdl_window.h"

#include "lib/main_loop_link.h"
#include "platform/back_buffer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

void WindowManager::CreateBackBuffer()
{
    g_backBuffer.Resize(m_width, m_height);
    m_clipX = 0;
    m_clipY = 0;
    m_clipW = m_width;
    m_clipH = m_height;
}

void WindowManager::DestroyBackBuffer()
{
    g_backBuffer.Resize(0, 0);
}

void WindowManager::Flip()
{
    if (!m_window || !m_window->window) {
        return;
    }
    // The window's own surface is the one SDL hands to the display (shared memory on X), so
    // a frame costs one copy of the back buffer and the upload.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window->window.get());
    if (!surface || SDL_LockSurface(surface) != 0) {
        return;
    }
    const int width = std::min(g_backBuffer.Width(), surface->w);
    const int height = std::min(g_backBuffer.Height(), surface->h);
    const uint32_t* source = g_backBuffer.Pixels();
    const bool sameLayout = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (width > 0 && height > 0) {
        if (sameLayout) {
            for (int y = 0; y < height; ++y) {
                std::memcpy(static_cast<char*>(surface->pixels) + y * surface->pitch,
                            source + static_cast<size_t>(y) * static_cast<size_t>(g_backBuffer.Width()),
                            static_cast<size_t>(width) * sizeof(uint32_t));
            }
        } else {
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, source,
                              g_backBuffer.Width() * static_cast<int>(sizeof(uint32_t)),
                              surface->format->format, surface->pixels, surface->pitch);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_window->window.get());
}

void WindowManager::SetClipRect(int x, int y, int width, int height)
{
    g_backBuffer.SetClipRect(x, y, width, height);
    m_clipX = x;
    m_clipY = y;
    m_clipW = width;
    m_clipH = height;
}

void WindowManager::GetClipRect(int* x, int* y, int* width, int* height) const
{
    *x = m_clipX;
    *y = m_clipY;
    *width = m_clipW;
    *height = m_clipH;
}

void WindowManager::ClientResized(int width, int height)
{
    RequestFrames();
    // The size hints bind only a window manager that honours them; without one the window
    // can be made smaller than its minimum from outside. It is sized back, and the program
    // goes on at the minimum meanwhile, cut off where the window is still too small.
    const bool minimised = m_window && m_window->window &&
                           (SDL_GetWindowFlags(m_window->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
    if (!minimised && (width < m_minimumWidth || height < m_minimumHeight)) {
        width = std::max(width, m_minimumWidth);
        height = std::max(height, m_minimumHeight);
        if (m_window && m_window->window) {
            SDL_SetWindowSize(m_window->window.get(), width, height);
        }
    }
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    DestroyBackBuffer();
    CreateBackBuffer();
    // The content follows a live resize; a resize reported while that frame is being made
    // waits for the next one.
    if (!m_inLiveResize) {
        m_inLiveResize = true;
        RunNestedLoopPass();
        m_inLiveResize = false;
    }
}
