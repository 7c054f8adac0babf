/*
 * Loads a bitmap into an image array and a mask array of equal size, top row first, and combines
 * them with the shared back buffer. Initialise must run first, as it prepares both arrays so that
 * Draw needs no test for transparency at each pixel.
 */
#include "platform/texture.h"

#include "lib/debug_utils.h"
#include "platform/back_buffer.h"
#include "platform/bitmap.h"
#include "platform/drawing.h"

#include <cstddef>

namespace
{

bool IsTransparent(const Colour& colour)
{
    // Pure magenta marks a transparent pixel; alpha plays no part in the test.
    return colour.r == 255 && colour.g == 0 && colour.b == 255;
}

}  // namespace

void Texture::Initialise(const char* path)
{
    BitmapRGBA bitmap;
    if (!bitmap.Load(path)) {
        ReleaseAssert(false, "Texture::Initialise: Couldn't load bitmap '%s'", path);
        return;
    }
    m_width = bitmap.m_width;
    m_height = bitmap.m_height;
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_image.assign(count, 0u);
    m_mask.assign(count, 0u);

    // The bitmap's row 0 is the bottom row of the picture.
    for (int row = 0; row < m_height; ++row) {
        const Colour* line = bitmap.Line(row);
        // In a bitmap 3 rows high, row 0 lands in row 2 of the arrays.
        const size_t start = static_cast<size_t>(m_height - 1 - row) * static_cast<size_t>(m_width);
        for (int x = 0; x < m_width; ++x) {
            const size_t at = start + static_cast<size_t>(x);
            if (IsTransparent(line[x])) {
                m_mask[at] = 0xFFFFFFFFu;
            } else {
                m_image[at] = PixelValue(line[x]);
            }
        }
    }
}

void Texture::Draw(int x, int y) const
{
    int left = x;
    int top = y;
    int width = m_width;
    int height = m_height;
    if (!g_backBuffer.ClipRectangle(&left, &top, &width, &height)) {
        return;
    }
    const size_t bufferWidth = static_cast<size_t>(g_backBuffer.Width());
    for (int row = top; row < top + height; ++row) {
        uint32_t* target = g_backBuffer.Pixels() + static_cast<size_t>(row) * bufferWidth +
                           static_cast<size_t>(left);
        // Skips what clipping cut off: with x at -3 and left at 0, each row is read from column 3.
        const size_t source = static_cast<size_t>(row - y) * static_cast<size_t>(m_width) +
                              static_cast<size_t>(left - x);
        const uint32_t* image = m_image.data() + source;
        const uint32_t* mask = m_mask.data() + source;
        for (int column = 0; column < width; ++column) {
            // A mask of all ones with image 0 keeps the target pixel; a mask of 0 clears it for
            // the image.
            target[column] = (target[column] & mask[column]) | image[column];
        }
    }
}
