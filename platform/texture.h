#pragma once

#include <cstdint>
#include <vector>

// A small picture drawn with magenta (255, 0, 255) as its transparent colour: gutter icons and
// icon buttons. Transparency comes from a mask made once when the texture is built, so drawing
// is two bitwise operations per pixel and never compares colours.
class Texture
{
public:
    // Builds the texture from a bitmap file; a fatal assertion when the file cannot be loaded,
    // after which the texture is empty and draws nothing.
    void Initialise(const char* path);

    // The picture with its top-left corner at (x, y) in the back buffer, limited to the clip
    // rectangle; the background stays visible where the picture is magenta.
    void Draw(int x, int y) const;

    int m_width = 0;
    int m_height = 0;

private:
    // Row by row from the top, as the back buffer. The image holds the picture with its
    // transparent pixels black; the mask holds all ones where the picture is transparent and
    // zero where it is opaque, so a pixel drawn is (background & mask) | image.
    std::vector<uint32_t> m_image;
    std::vector<uint32_t> m_mask;
};
