#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The program's own picture of the window's client area: 32-bit pixels 0x00RRGGBB, row by
// row, drawn into by every primitive and copied to the screen once per rendered frame. Drawing
// is limited to the clip rectangle.
class BackBuffer
{
public:
    // The contents are undefined afterwards; the clip becomes the whole buffer.
    void Resize(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t GetPixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)]; }

    // Limited to the buffer, and to the drawing limit while one is set.
    void SetClipRect(int x, int y, int width, int height);
    void GetClipRect(int* x, int* y, int* width, int* height) const;

    // Until LiftLimit, every clip rectangle is cut down to this one: a frame that redraws one
    // small area (a blinking cursor) leaves every other pixel as the last frame drew it.
    void LimitDrawing(int x, int y, int width, int height);
    void LiftLimit();
    bool IsLimited() const { return m_limited; }

    // Cuts the rectangle down to the clip; false when nothing of it is left.
    bool ClipRectangle(int* x, int* y, int* width, int* height) const;

private:
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_clipX = 0;
    int m_clipY = 0;
    int m_clipWidth = 0;
    int m_clipHeight = 0;
    // The clip as asked for, before the limit cut it down.
    int m_askedX = 0;
    int m_askedY = 0;
    int m_askedWidth = 0;
    int m_askedHeight = 0;
    bool m_limited = false;
    int m_limitX = 0;
    int m_limitY = 0;
    int m_limitWidth = 0;
    int m_limitHeight = 0;
};

// The window's back buffer; the window manager sizes it and shows it.
extern BackBuffer g_backBuffer;
