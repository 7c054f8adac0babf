// The back buffer at the client size, shown in the window; a resize remakes it and redraws.

#include "platform/linux/sdl_window.h"

#include "lib/main_loop_link.h"
#include "platform/back_buffer.h"
#include "platform/frame_changes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

void WindowManager::CreateBackBuffer()
{
    g_backBuffer.Resize(m_width, m_height);
    if (m_window) {
        m_window->shownStale = true;
    }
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
    const std::vector<PixelRect> whole{PixelRect{0, 0, g_backBuffer.Width(), g_backBuffer.Height()}};
    Flip(whole);
}

void WindowManager::Flip(const std::vector<PixelRect>& areas)
{
    if (!m_window || !m_window->window) {
        return;
    }
    // The window's own surface is the one SDL hands to the display (shared memory on X), so
    // it holds the picture last shown: only what differs from it is copied and sent, and an
    // unchanged frame sends nothing. After a resize or an exposure the window is sent whole.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window->window.get());
    if (!surface || SDL_LockSurface(surface) != 0) {
        return;
    }
    const int width = std::min(g_backBuffer.Width(), surface->w);
    const int height = std::min(g_backBuffer.Height(), surface->h);
    const uint32_t* source = g_backBuffer.Pixels();
    const size_t sourceStride = static_cast<size_t>(g_backBuffer.Width());
    const bool sameLayout = (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                             surface->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                            surface->pitch % static_cast<int>(sizeof(uint32_t)) == 0;
    const bool whole = !sameLayout || m_window->shownStale || surface != m_window->shownSurface ||
                       surface->w != m_window->shownWidth || surface->h != m_window->shownHeight;
    std::vector<PixelRect> changed;
    if (width > 0 && height > 0) {
        if (!sameLayout) {
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, source,
                              g_backBuffer.Width() * static_cast<int>(sizeof(uint32_t)),
                              surface->format->format, surface->pixels, surface->pitch);
        } else if (whole) {
            for (int y = 0; y < height; ++y) {
                std::memcpy(static_cast<char*>(surface->pixels) + y * surface->pitch,
                            source + static_cast<size_t>(y) * sourceStride,
                            static_cast<size_t>(width) * sizeof(uint32_t));
            }
        } else {
            const size_t shownStride = static_cast<size_t>(surface->pitch) / sizeof(uint32_t);
            auto* shown = static_cast<uint32_t*>(surface->pixels);
            for (const PixelRect& area : areas) {
                const int left = std::clamp(area.x, 0, width);
                const int top = std::clamp(area.y, 0, height);
                const int right = std::clamp(area.x + area.width, left, width);
                const int bottom = std::clamp(area.y + area.height, top, height);
                const size_t offset = static_cast<size_t>(top) * sourceStride +
                                      static_cast<size_t>(left);
                const size_t shownOffset = static_cast<size_t>(top) * shownStride +
                                           static_cast<size_t>(left);
                for (PixelRect rect : CopyChangedRects(source + offset, sourceStride,
                                                       shown + shownOffset, shownStride,
                                                       right - left, bottom - top)) {
                    rect.x += left;
                    rect.y += top;
                    changed.push_back(rect);
                }
            }
        }
    }
    SDL_UnlockSurface(surface);
    if (whole) {
        SDL_UpdateWindowSurface(m_window->window.get());
        m_window->shownStale = false;
        m_window->shownSurface = surface;
        m_window->shownWidth = surface->w;
        m_window->shownHeight = surface->h;
    } else if (!changed.empty() &&
               !m_window->upload->Send(m_window->window.get(), surface, changed)) {
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& rect : changed) {
            rects.push_back(SDL_Rect{rect.x, rect.y, rect.width, rect.height});
        }
        SDL_UpdateWindowSurfaceRects(m_window->window.get(), rects.data(),
                                     static_cast<int>(rects.size()));
    }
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
