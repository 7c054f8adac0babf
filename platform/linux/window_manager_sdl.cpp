/*
 * Opens the program's SDL window, shows the software back buffer in it and turns SDL's events into
 * calls on the program. CreateWin comes first: it starts the video subsystem, places the window
 * and makes the back buffer. From then on PumpMessages drains the event queue through
 * Window::HandleEvent, which deals with moves, resizes, exposure and drops itself and hands the
 * rest to the input manager. A resize remakes the back buffer and runs a nested loop pass so that
 * the content follows. A failed CreateWin can leave m_window set with no SDL window inside, which
 * is why many methods test both.
 */
#include "platform/window_manager.h"

#include "lib/debug_utils.h"
#include "lib/main_loop_link.h"
#include "platform/back_buffer.h"
#include "platform/bitmap.h"
#include "platform/input_manager.h"
#include "platform/linux/sdl_input_translation.h"
#include "platform/resource_manager.h"
#include "system/single_instance.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

WindowManager* g_windowManager = nullptr;

namespace {

// These limits bound the window's size in PlaceWindow and also the minimum that SetMinimumSize
// accepts.
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 3000;
constexpr int kMinHeight = 240;
constexpr int kMaxHeight = 2300;
// How much of the window PlaceWindow keeps within reach: 100 pixels of its width at either side,
// and a top edge at least 240 pixels above the desktop's bottom.
constexpr int kKeptOnScreenSideways = 100;
constexpr int kKeptAboveBottom = 240;
constexpr const char* kCaption = "Scrivlet";

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlCursorDeleter {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};

// The position in this table is the number SetCursorShape takes: 0 arrow, 1 text beam, 2
// left-right sizing, 3 up-down sizing. Reordering it changes what callers get.
constexpr SDL_SystemCursor kCursorShapes[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM,
                                              SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS};
constexpr int kCursorShapeCount = sizeof(kCursorShapes) / sizeof(kCursorShapes[0]);

// With no display SDL quietly falls back to a driver that shows nothing; that one only counts
// when it was asked for.
bool HasDisplay()
{
    // SDL gives null here as long as no video driver is initialised, so this is meaningful only
    // after SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        return false;
    }
    if (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) {
        return true;
    }
    // The whole value has to match: with the dummy driver running, SDL_VIDEODRIVER set to "dummy"
    // passes, while an unset variable or "x11,dummy" does not.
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
        // Starting from the last line puts the picture's top row first in pixels, the order an SDL
        // surface expects.
        const Colour* line = bitmap.Line(row);
        for (int x = 0; x < bitmap.m_width; ++x) {
            const Colour& c = line[x];
            const bool transparent = c.r == 255 && c.g == 0 && c.b == 255;
            const Uint32 alpha = transparent ? 0 : 255;
            // Packs one pixel as ARGB8888: opaque red (255, 0, 0) becomes 0xFFFF0000, and magenta
            // becomes 0x00FF00FF with alpha 0.
            pixels.push_back(alpha << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), bitmap.m_width, bitmap.m_height, 32,
        bitmap.m_width * static_cast<int>(sizeof(Uint32)), SDL_PIXELFORMAT_ARGB8888);
    // The surface borrows the memory of pixels instead of copying it, so the vector has to outlive
    // it. SDL_SetWindowIcon keeps its own copy, and the surface can be freed straight after.
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

// The SDL objects behind the window; the video subsystem is held for as long as this exists.
struct WindowManager::Window {
    bool videoStarted = false;
    // Set when the Window is constructed, so the thread that calls CreateWin is the one
    // IsWindowThread recognises.
    std::thread::id thread = std::this_thread::get_id();
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    // Made on first use; they go before the video subsystem does.
    std::unique_ptr<SDL_Cursor, SdlCursorDeleter> cursors[kCursorShapeCount];

    ~Window()
    {
        // Cursors and window are reset by hand because members are destroyed only after this body
        // has run, which would be after SDL_QuitSubSystem.
        for (auto& cursor : cursors) {
            cursor.reset();
        }
        window.reset();
        // SDL counts subsystem starts, so the quit is made only when this object's own start
        // succeeded.
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    static void HandleEvent(WindowManager& manager, const SDL_Event& event);
};

// Fits a saved placement to the desktop. The size is clamped first, since the left limit depends
// on it. With a desktop ending at 1920 by 1080 and a width of 800, left 1900 becomes 1820, left
// -750 becomes -700, and top 900 becomes 840.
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

WindowManager::WindowManager()
    : m_minimumWidth(kMinWidth), m_minimumHeight(kMinHeight)
{
}

// Defaulted at a point where Window is a complete type, so that destroying m_window can run its
// destructor.
WindowManager::~WindowManager() = default;

void WindowManager::CreateWin(int left, int top, int width, int height, bool windowed)
{
    // Made before anything can fail, so that ~Window undoes whatever part of the start-up was
    // reached.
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
    // Recorded right after the start succeeded, so the early returns below still get their
    // matching quit.
    m_window->videoStarted = true;
    if (!HasDisplay()) {
        ReleaseAssert(false, "WindowManager::CreateWin: couldn't create the window: %s",
                      "there is no display to show it on");
        return;
    }

    // These values stand if SDL cannot report the usable area of display 0, as the call's result
    // is not checked.
    SDL_Rect desktop{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &desktop);
    // The right and bottom edges are coordinates, not sizes: a usable area at x 60 that is 1860
    // wide ends at 1920.
    const WindowPlacement placement =
        PlaceWindow(left, top, width, height, desktop.x + desktop.w, desktop.y + desktop.h);
    m_width = placement.width;
    m_height = placement.height;
    m_left = placement.x;
    m_top = placement.y;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    // This kind of full screen covers the desktop at its current resolution without switching the
    // video mode.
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
    // With a 4 pixel border and a 24 pixel title, a frame saved at (100, 50) puts the client area
    // at (104, 78). ClientMoved does the reverse sum.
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
    // Needs m_width and m_height, which were set from the placement above.
    CreateBackBuffer();

    // Typed characters arrive as text input; dropped files are accepted by default.
    SDL_StartTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

// Derives the two frame measures that convert between outer and client position. The top edge is
// taken as one border plus the title, so top 28 and left 4 give a title of 24. If SDL cannot tell,
// both become 0 and the two positions coincide. The window must exist, as it is not tested here.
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

// Also sets the recorded clip back to the whole client area, so a clip from before a resize is not
// reported by GetClipRect afterwards.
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
    // The surface belongs to the window and becomes invalid when the window is resized, so it is
    // fetched for each frame and never kept or freed here.
    if (!surface || SDL_LockSurface(surface) != 0) {
        return;
    }
    // Buffer and surface can differ in size, for instance while the window is below its minimum. A
    // 320x240 buffer on a 200x150 surface copies only the 200x150 corner both have.
    const int width = std::min(g_backBuffer.Width(), surface->w);
    const int height = std::min(g_backBuffer.Height(), surface->h);
    const uint32_t* source = g_backBuffer.Pixels();
    // Both formats hold red, green and blue in the same bits of a 32-bit pixel and differ only in
    // the top byte, so rows can be copied unconverted.
    const bool sameLayout = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (width > 0 && height > 0) {
        if (sameLayout) {
            for (int y = 0; y < height; ++y) {
                // Copied row by row because the strides differ: the surface's pitch is in bytes
                // and may include padding, while the source advances by the full back buffer width
                // in pixels, even when fewer are copied.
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
    // The lock has to be released before the surface is sent to the display.
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_window->window.get());
}

void WindowManager::SetClipRect(int x, int y, int width, int height)
{
    // The back buffer does the clipping; the fields below keep the rectangle as it was passed, for
    // GetClipRect.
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

void WindowManager::SetCursorShape(int shape)
{
    if (!m_window || !m_window->window || shape < 0 || shape >= kCursorShapeCount) {
        return;
    }
    auto& cursor = m_window->cursors[shape];
    // Each shape is created once and stays in its slot, since SDL keeps using the cursor that was
    // set. If creation fails the old pointer stays, and the next call tries again.
    if (!cursor) {
        cursor.reset(SDL_CreateSystemCursor(kCursorShapes[shape]));
    }
    if (cursor) {
        SDL_SetCursor(cursor.get());
    }
}

bool WindowManager::IsMouseInWindow() const
{
    if (!g_inputManager) {
        return false;
    }
    // Last position known to the input manager. While the mouse is captured it can be negative or
    // past the client size, hence the tests on both sides.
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

void WindowManager::SetMinimumSize(int width, int height)
{
    // The requested minimum is itself kept within the fixed limits: 100 by 5000 becomes 320 by
    // 2300.
    width = std::clamp(width, kMinWidth, kMaxWidth);
    height = std::clamp(height, kMinHeight, kMaxHeight);
    if (width == m_minimumWidth && height == m_minimumHeight) {
        return;
    }
    // Stored even when there is no window yet; CreateWin applies it to the one it opens.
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

void WindowManager::BringToFront()
{
    if (!m_window || !m_window->window) {
        return;
    }
    SDL_Window* window = m_window->window.get();
    const Uint32 flags = SDL_GetWindowFlags(window);
    // A window that is not shown stays that way.
    if ((flags & SDL_WINDOW_SHOWN) == 0) {
        return;
    }
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    } else {
        SDL_RaiseWindow(window);
    }
}

bool WindowManager::ListenForHandOvers(const std::string& socketPath)
{
    auto listener = std::make_unique<HandOverListener>();
    if (!listener->Listen(socketPath)) {
        return false;
    }
    // Stored only once it is listening, so a failed call does not disturb an earlier listener.
    m_handOverListener = std::move(listener);
    return true;
}

void WindowManager::TakeHandOvers()
{
    if (!m_handOverListener) {
        return;
    }
    for (const std::string& path : m_handOverListener->TakeRequests()) {
        RequestFrames();
        BringToFront();
        // The request has already been taken from the listener, so without a handler its path is
        // dropped, though the window still comes forward.
        if (m_fileOpenHandler) {
            m_fileOpenHandler->OpenFileRequest(path.c_str());
        }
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
    // Ownership stays with m_window; the pointer is an SDL_Window and is null before a window has
    // been created.
    return m_window ? m_window->window.get() : nullptr;
}

bool WindowManager::IsWindowThread() const
{
    return m_window && m_window->thread == std::this_thread::get_id();
}

void WindowManager::WaitForMessages(double seconds)
{
    // At least one millisecond, so that a tiny wait does not turn into a call that returns at
    // once: 0.25 seconds gives 250, while 0.0004 truncates to 0 and is raised to 1.
    const int milliseconds = std::max(1, static_cast<int>(seconds * 1000.0));
    // With no event argument SDL only waits; the event stays in the queue.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void WindowManager::PumpMessages()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Window::HandleEvent(*this, event);
    }
    // Taken after the queue is empty, so hand-overs are looked at once per call even when no event
    // arrived.
    TakeHandOvers();
}

void WindowManager::ClientMoved(int clientX, int clientY)
{
    // Turns SDL's client position back into that of the outer frame, the form CreateWin takes:
    // client (104, 78) with border 4 and title 24 gives (100, 50).
    m_left = clientX - m_borderWidth;
    m_top = clientY - m_titleHeight - m_borderWidth;
}

void WindowManager::ClientResized(int width, int height)
{
    RequestFrames();
    // The size hints bind only a window manager that honours them; without one the window
    // can be made smaller than its minimum from outside. It is sized back, and the program
    // goes on at the minimum meanwhile, cut off where the window is still too small.
    const bool minimised = m_window && m_window->window &&
                           (SDL_GetWindowFlags(m_window->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
    // Each side is raised on its own: 200x600 against a minimum of 320x240 becomes 320x600. A
    // minimised window is exempt, so its reported size is taken as it is and the window is not
    // resized.
    if (!minimised && (width < m_minimumWidth || height < m_minimumHeight)) {
        width = std::max(width, m_minimumWidth);
        height = std::max(height, m_minimumHeight);
        if (m_window && m_window->window) {
            SDL_SetWindowSize(m_window->window.get(), width, height);
        }
    }
    // The size has to be stored before the buffer is remade, because CreateBackBuffer reads it
    // from these fields.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    DestroyBackBuffer();
    CreateBackBuffer();
    // The content follows a live resize; a resize reported while that frame is being made
    // waits for the next one.
    if (!m_inLiveResize) {
        // If the nested pass leads to another resize, that call still updates size and buffer but
        // starts no further pass, which keeps the passes from recursing.
        m_inLiveResize = true;
        RunNestedLoopPass();
        m_inLiveResize = false;
    }
}

void WindowManager::DroppedFile(const char* path)
{
    // The string is freed by HandleEvent as soon as this returns, so a handler that needs the path
    // later must have its own copy.
    if (m_fileOpenHandler && path) {
        m_fileOpenHandler->OpenFileRequest(path);
    }
}

void WindowManager::Window::HandleEvent(WindowManager& manager, const SDL_Event& event)
{
    // A return ends the event here; a break lets it go on to the input manager. Mouse buttons
    // break, so capture is changed and the click is still delivered.
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            // Read again before the position is stored, since ClientMoved subtracts the frame
            // sizes.
            manager.ReadFrameSizes();
            manager.ClientMoved(event.window.data1, event.window.data2);
            return;
        // SDL sends this for changes made by the program as well as by the user, so the
        // SDL_SetWindowSize in ClientResized is followed up here too.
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
        // Both drop events carry a string that SDL allocated and the receiver must free. Dropped
        // text is freed without being used.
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
