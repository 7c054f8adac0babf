#include "e2e/screen_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A window can close between finding it and reading it (an editor that restarts, a question
// that is answered): the read then fails and the caller looks again. Xlib's own handler would
// end the whole test program instead.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

ScreenReader::ScreenReader(const std::string& displayName)
    : m_display(XOpenDisplay(displayName.c_str()))
{
    XSetErrorHandler(IgnoreError);
}

ScreenReader::~ScreenReader()
{
    if (m_display) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

std::vector<uint32_t> ScreenReader::Read(const std::string& windowId, int width, int height) const
{
    std::vector<uint32_t> pixels;
    if (!m_display) {
        return pixels;
    }
    const Window window = std::strtoul(windowId.c_str(), nullptr, 0);
    XImage* image = XGetImage(static_cast<Display*>(m_display), window, 0, 0,
                              static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) {
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffffu);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void SavePicture(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                 int height)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        return;
    }
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[i] >> 16),
                                      static_cast<unsigned char>(pixels[i] >> 8),
                                      static_cast<unsigned char>(pixels[i])};
        fwrite(rgb, 1, 3, file);
    }
    fclose(file);
}
