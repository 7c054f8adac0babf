/*
 * Writes solid and checkerboard boxes straight into the back buffer's pixels. Points, lines,
 * outlines and bevels all come down to DrawFilledBox; it and DrawStippleBox clip first and then
 * write rows. PixelAddress checks no bounds, so it must only be given clipped coordinates.
 */
#include "platform/drawing.h"

#include "platform/back_buffer.h"

#include <algorithm>
#include <cstddef>

namespace
{

uint32_t* PixelAddress(int x, int y)
{
    return g_backBuffer.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(g_backBuffer.Width()) +
           static_cast<size_t>(x);
}

}  // namespace

uint32_t PixelValue(Colour colour)
{
    return (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) | colour.b;
}

void PutPixel(int x, int y, Colour colour)
{
    DrawFilledBox(x, y, 1, 1, colour);
}

void DrawHLine(int x, int y, int length, Colour colour)
{
    DrawFilledBox(x, y, length, 1, colour);
}

void DrawVLine(int x, int y, int length, Colour colour)
{
    DrawFilledBox(x, y, 1, length, colour);
}

void DrawOutlineBox(int x, int y, int w, int h, Colour colour)
{
    // Needed because each line is one pixel thick whatever the other dimension: with w 10 and h 0
    // the rows would still be drawn.
    if (w <= 0 || h <= 0) {
        return;
    }
    DrawHLine(x, y, w, colour);
    DrawHLine(x, y + h - 1, w, colour);
    DrawVLine(x, y, h, colour);
    DrawVLine(x + w - 1, y, h, colour);
}

void DrawFilledBox(int x, int y, int w, int h, Colour colour)
{
    if (!g_backBuffer.ClipRectangle(&x, &y, &w, &h)) {
        return;
    }
    const uint32_t value = PixelValue(colour);
    for (int row = y; row < y + h; ++row) {
        std::fill_n(PixelAddress(x, row), w, value);
    }
}

void DrawStippleBox(int x, int y, int w, int h, Colour colour)
{
    // Clipping works on copies, since the pattern below is still measured from the unclipped x and
    // y. With x 10, left cut to 13 and row equal to y, the offset 3 is odd, so drawing starts at
    // 14.
    int left = x;
    int top = y;
    int width = w;
    int height = h;
    if (!g_backBuffer.ClipRectangle(&left, &top, &width, &height)) {
        return;
    }
    const uint32_t value = PixelValue(colour);
    for (int row = top; row < top + height; ++row) {
        uint32_t* pixels = PixelAddress(0, row);
        // The first column of this row whose offsets from the box's corner sum to an even number.
        const int first = left + ((left - x + row - y) & 1);
        for (int column = first; column < left + width; column += 2) {
            pixels[column] = value;
        }
    }
}

void DrawBevelBox(int x, int y, int w, int h, Colour topLeftColour, Colour bottomRightColour)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    DrawHLine(x, y, w - 1, topLeftColour);
    DrawVLine(x, y, h, topLeftColour);
    // Drawn after the left column, so a box one pixel wide ends up entirely in the second colour.
    DrawVLine(x + w - 1, y, h, bottomRightColour);
    DrawHLine(x + 1, y + h - 1, w - 1, bottomRightColour);
}
