#pragma once

#include "platform/colour.h"

#include <cstddef>
#include <vector>

// A picture in memory, used while a texture is built. Row 0 is the first row stored in the
// file, which for bottom-up files (all the program's own) is the bottom row of the picture.
class BitmapRGBA
{
public:
    // Allocates width x height pixels (all zero). The width must be a multiple of 16, the
    // loader's row rule; otherwise a fatal assertion.
    void Initialise(int width, int height);

    // Reads a Windows bitmap file of 4, 8 or 24 bits per pixel, uncompressed, with a 40- or
    // 12-byte information header. False, with the bitmap left as it was, when the file cannot
    // be opened, is of another kind, or is shorter than the palette and pixels it claims.
    bool Load(const char* filename);

    Colour* Line(int row) { return m_lines[static_cast<size_t>(row)]; }
    const Colour* Line(int row) const { return m_lines[static_cast<size_t>(row)]; }

    int m_width = -1;
    int m_height = -1;

private:
    std::vector<Colour> m_pixels;
    std::vector<Colour*> m_lines;
};
