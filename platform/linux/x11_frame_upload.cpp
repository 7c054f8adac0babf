#include "platform/linux/x11_frame_upload.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>

namespace {

// About a 200 x 80 area of pixels: a cursor, a status message, a line typed. Beyond that the
// shared-memory image SDL sends is cheaper than copying the pixels through the socket.
constexpr long long kMostPixels = 16 * 1024;

}  // namespace

struct X11FrameUpload::State {
    SDL_Window* window = nullptr;
    bool usable = false;
    Display* display = nullptr;
    ::Window xWindow = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;

    ~State()
    {
        if (gc) {
            XFreeGC(display, gc);
        }
    }

    // Looked up once per window: the display connection and the window SDL made, and the
    // visual the window surface's pixels are laid out for.
    void Attach(SDL_Window* sdlWindow)
    {
        if (gc) {
            XFreeGC(display, gc);
            gc = nullptr;
        }
        window = sdlWindow;
        usable = false;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
            return;
        }
        display = info.info.x11.display;
        xWindow = info.info.x11.window;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xWindow, &attributes) || attributes.depth != 24 ||
            attributes.visual->red_mask != 0xff0000 || attributes.visual->green_mask != 0xff00 ||
            attributes.visual->blue_mask != 0xff) {
            return;
        }
        visual = attributes.visual;
        depth = attributes.depth;
        gc = XCreateGC(display, xWindow, 0, nullptr);
        usable = gc != nullptr;
    }
};

X11FrameUpload::X11FrameUpload() : m_state(std::make_unique<State>()) {}

X11FrameUpload::~X11FrameUpload() = default;

bool X11FrameUpload::Send(SDL_Window* window, SDL_Surface* surface,
                          const std::vector<PixelRect>& rects)
{
    long long pixels = 0;
    for (const PixelRect& rect : rects) {
        pixels += static_cast<long long>(rect.width) * rect.height;
    }
    if (pixels > kMostPixels || surface->format->BytesPerPixel != 4) {
        return false;
    }
    State& state = *m_state;
    if (state.window != window) {
        state.Attach(window);
    }
    if (!state.usable) {
        return false;
    }
    // The image only describes the surface's memory; the request copies the pixels it needs,
    // so the surface may change as soon as the call returns.
    XImage* image = XCreateImage(state.display, state.visual, static_cast<unsigned>(state.depth),
                                 ZPixmap, 0, static_cast<char*>(surface->pixels),
                                 static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (!image) {
        return false;
    }
    // The pixels are in this machine's order; Xlib swaps them for a server that differs.
    image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    for (const PixelRect& rect : rects) {
        XPutImage(state.display, state.xWindow, state.gc, image, rect.x, rect.y, rect.x, rect.y,
                  static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
    }
    image->data = nullptr;  // the surface's pixels are SDL's
    XDestroyImage(image);
    XFlush(state.display);
    return true;
}
