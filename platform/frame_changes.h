#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A rectangle of pixels in client coordinates.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Brings `shown` (the picture on the screen) up to `drawn` (the new frame), both `width` x
// `height` pixels with rows `drawnStride` and `shownStride` pixels apart, and returns the
// rectangles it changed: one a band of consecutive rows that differ, as wide as their
// differences. An unchanged frame gives none and writes nothing. Past `maxRects` bands, one
// rectangle holds them all.
std::vector<PixelRect> CopyChangedRects(const uint32_t* drawn, size_t drawnStride,
                                        uint32_t* shown, size_t shownStride, int width,
                                        int height, size_t maxRects = 16);
