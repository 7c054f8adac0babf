#include "platform/window_manager.h"

#include "app/main_loop.h"
#include "lib/debug_utils.h"
#include "platform/back_buffer.h"
#include "platform/input_manager.h"
#include "platform/linux/sdl_input_translation.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

WindowManager* g_windowManager = nullptr;

namespace {

constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 3000;
constexpr int kMinHeight = 240;
constexpr int kMaxHeight = 2300;
constexpr int kKeptOnScreenSideways = 100;
constexpr int kKeptAboveBottom = 240;
constexpr const char* kCaption = "Scrivlet";

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// With no display SDL quietly falls back to a driver that shows nothing; that one only counts
// when it was asked for.
bool HasDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        return false;
    }
    if (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) {
        return true;
    }
    const char* requested = getenv("SDL_VIDEODRIVER");
    return requested && strcmp(requested, driver) == 0;
}

void ResetIdleCounter()
{
    if (g_mainLoop) {
        g_mainLoop->m_framesSinceInput = 0;
    }
}

}  // namespace

// The SDL objects behind the window; the video subsystem is held for as long as this exists.
struct WindowManager::Window {
    bool videoStarted = false;
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;
    int textureWidth = 0;
    int textureHeight = 0;

    ~Window()
    {
        texture.reset();
        renderer.reset();
        window.reset();
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    static void HandleEvent(WindowManager& manager, const SDL_Event& event);
};

WindowPlacement PlaceWindow(int left, int top, int width, int height, int desktopRight,
                            int desktopBottom)
{
    WindowPlacement placement;
    placement.width = std::clamp(width, kMinWidth, kMaxWidth);
    placement.height = std::clamp(height, kMinHeight, kMaxHeight);
    placement.x = left;
    if (left > desktopRight - kKeptOnScreenSideways) {
        placement.x = desktopRight - kKeptOnScreenSideways;
    } else if (left < kKeptOnScreenSideways - placement.width) {
        placement.x = kKeptOnScreenSideways - placement.width;
    }
    placement.y = top;
    if (top > desktopBottom - kKeptAboveBottom) {
        placement.y = desktopBottom - kKeptAboveBottom;
    } else if (top < 0) {
        placement.y = 0;
    }
    return placement;
}

WindowManager::WindowManager() = default;

WindowManager::~WindowManager() = default;

void WindowManager::CreateWin(int left, int top, int width, int height, bool windowed)
{
    m_window = std::make_unique<Window>();

    // The program's own termination handler stays in charge of SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Every frame is drawn by the program and uploaded whole, which SDL's software renderer does
    // with one copy; the accelerated ones would load a GL driver for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReleaseAssert(false, "WindowManager::CreateWin: couldn't create the window: %s",
                      SDL_GetError());
        return;
    }
    m_window->videoStarted = true;
    if (!HasDisplay()) {
        ReleaseAssert(false, "WindowManager::CreateWin: couldn't create the window: %s",
                      "there is no display to show it on");
        return;
    }

    SDL_Rect desktop{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &desktop);
    const WindowPlacement placement =
        PlaceWindow(left, top, width, height, desktop.x + desktop.w, desktop.y + desktop.h);
    m_width = placement.width;
    m_height = placement.height;
    m_left = placement.x;
    m_top = placement.y;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_window->window.reset(
        SDL_CreateWindow(kCaption, placement.x, placement.y, m_width, m_height, flags));
    if (!m_window->window) {
        ReleaseAssert(false, "WindowManager::CreateWin: couldn't create the window: %s",
                      SDL_GetError());
        return;
    }
    // The saved position is that of the outer frame; SDL places the client area.
    ReadFrameSizes();
    if (m_borderWidth != 0 || m_titleHeight != 0) {
        SDL_SetWindowPosition(m_window->window.get(), placement.x + m_borderWidth,
                              placement.y + m_borderWidth + m_titleHeight);
    }

    m_window->renderer.reset(SDL_CreateRenderer(m_window->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_window->renderer) {
        ReleaseAssert(false, "WindowManager::CreateWin: couldn't create the window: %s",
                      SDL_GetError());
        return;
    }

    m_clipX = 0;
    m_clipY = 0;
    m_clipW = m_width;
    m_clipH = m_height;
    CreateBackBuffer();

    // Typed characters arrive as text input; dropped files are accepted by default.
    SDL_StartTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

void WindowManager::ReadFrameSizes()
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window->window.get(), &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    m_borderWidth = left;
    m_titleHeight = std::max(0, top - left);
}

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
    if (!m_window || !m_window->renderer) {
        return;
    }
    const int width = g_backBuffer.Width();
    const int height = g_backBuffer.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!m_window->texture || m_window->textureWidth != width ||
        m_window->textureHeight != height) {
        m_window->texture.reset(SDL_CreateTexture(m_window->renderer.get(),
                                                  SDL_PIXELFORMAT_RGB888,
                                                  SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!m_window->texture) {
            return;
        }
        m_window->textureWidth = width;
        m_window->textureHeight = height;
    }
    SDL_UpdateTexture(m_window->texture.get(), nullptr, g_backBuffer.Pixels(),
                      width * static_cast<int>(sizeof(uint32_t)));
    const SDL_Rect area{0, 0, width, height};
    SDL_RenderClear(m_window->renderer.get());
    SDL_RenderCopy(m_window->renderer.get(), m_window->texture.get(), &area, &area);
    SDL_RenderPresent(m_window->renderer.get());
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

void WindowManager::CaptureMouse()
{
    SDL_CaptureMouse(SDL_TRUE);
}

void WindowManager::ReleaseMouse()
{
    SDL_CaptureMouse(SDL_FALSE);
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
    if (m_window && m_window->window) {
        SDL_RaiseWindow(m_window->window.get());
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
    return m_window ? m_window->window.get() : nullptr;
}

void WindowManager::PumpMessages()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Window::HandleEvent(*this, event);
    }
}

void WindowManager::ClientMoved(int clientX, int clientY)
{
    m_left = clientX - m_borderWidth;
    m_top = clientY - m_titleHeight - m_borderWidth;
}

void WindowManager::ClientResized(int width, int height)
{
    ResetIdleCounter();
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    DestroyBackBuffer();
    CreateBackBuffer();
    // The content follows a live resize; a resize reported while that frame is being made
    // waits for the next one.
    if (g_mainLoop && !m_inLiveResize) {
        m_inLiveResize = true;
        g_mainLoop->Advance();
        g_mainLoop->Render();
        m_inLiveResize = false;
    }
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
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            manager.ReadFrameSizes();
            manager.ClientMoved(event.window.data1, event.window.data2);
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            manager.ClientResized(event.window.data1, event.window.data2);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            ResetIdleCounter();
            return;
        default:
            break;
        }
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
