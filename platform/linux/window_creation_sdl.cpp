// Opening the window at its saved place, with its icon and its size limits.

#include "platform/linux/sdl_window.h"

#include "lib/debug_utils.h"
#include "platform/bitmap.h"
#include "platform/resource_manager.h"
#include "system/readable_watch.h"
#include "system/single_instance.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

WindowManager* g_windowManager = nullptr;

namespace {

constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 3000;
constexpr int kMinHeight = 240;
constexpr int kMaxHeight = 2300;
constexpr int kKeptOnScreenSideways = 100;
constexpr int kKeptAboveBottom = 240;
constexpr const char* kCaption = "Scrivlet";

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

// The window icon; magenta pixels are transparent. Without the file the window keeps the
// desktop's default icon.
constexpr const char* kWindowIconName = "data/icons/scrivlet_32x32.bmp";

void SetWindowIcon(SDL_Window* window)
{
    if (!g_resourceManager) {
        return;
    }
    BitmapRGBA bitmap;
    if (!bitmap.Load(g_resourceManager->GetResourcePath(kWindowIconName).c_str())) {
        return;
    }
    std::vector<Uint32> pixels;
    pixels.reserve(static_cast<size_t>(bitmap.m_width) * static_cast<size_t>(bitmap.m_height));
    // The file stores its rows bottom up.
    for (int row = bitmap.m_height - 1; row >= 0; --row) {
        const Colour* line = bitmap.Line(row);
        for (int x = 0; x < bitmap.m_width; ++x) {
            const Colour& c = line[x];
            const bool transparent = c.r == 255 && c.g == 0 && c.b == 255;
            const Uint32 alpha = transparent ? 0 : 255;
            pixels.push_back(alpha << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), bitmap.m_width, bitmap.m_height, 32,
        bitmap.m_width * static_cast<int>(sizeof(Uint32)), SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

WindowPlacement PlaceWindow(int left, int top, int width, int height, int desktopRight,
                            int desktopBottom)
{
    WindowPlacement placement;
    placement.width = std::clamp(width, kMinWidth, kMaxWidth);
    placement.height = std::clamp(height, kMinHeight, kMaxHeight);
    // A saved rectangle wholly off the desktop (another monitor's, or a number typed into the
    // history file) is placed within it, not left showing a strip at the edge.
    const int64_t right = int64_t{left} + placement.width;
    const int64_t bottom = int64_t{top} + placement.height;
    if (left >= desktopRight || right <= 0 || top >= desktopBottom || bottom <= 0) {
        placement.x = std::clamp(left, 0, std::max(0, desktopRight - placement.width));
        placement.y = std::clamp(top, 0, std::max(0, desktopBottom - placement.height));
        return placement;
    }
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

WindowManager::WindowManager()
    : m_minimumWidth(kMinWidth), m_minimumHeight(kMinHeight)
{
}

WindowManager::~WindowManager() = default;

void WindowManager::CreateWin(int left, int top, int width, int height, bool windowed)
{
    m_window = std::make_unique<Window>();

    // The program's own termination handler stays in charge of SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Every frame is drawn by the program; the window's plain surface shows it, where a
    // GL-backed one would load a driver for nothing.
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

    m_clipX = 0;
    m_clipY = 0;
    m_clipW = m_width;
    m_clipH = m_height;
    SDL_SetWindowMinimumSize(m_window->window.get(), m_minimumWidth, m_minimumHeight);
    SetWindowIcon(m_window->window.get());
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

void WindowManager::SetMinimumSize(int width, int height)
{
    width = std::clamp(width, kMinWidth, kMaxWidth);
    height = std::clamp(height, kMinHeight, kMaxHeight);
    if (width == m_minimumWidth && height == m_minimumHeight) {
        return;
    }
    m_minimumWidth = width;
    m_minimumHeight = height;
    if (m_window && m_window->window) {
        // SDL grows a window that is smaller than the new minimum.
        SDL_SetWindowMinimumSize(m_window->window.get(), width, height);
    }
}

void WindowManager::GetMinimumSize(int* width, int* height) const
{
    *width = m_minimumWidth;
    *height = m_minimumHeight;
}
