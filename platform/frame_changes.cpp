#include "platform/frame_changes.h"

#include <algorithm>
#include <cstring>

std::vector<PixelRect> CopyChangedRects(const uint32_t* drawn, size_t drawnStride,
                                        uint32_t* shown, size_t shownStride, int width,
                                        int height, size_t maxRects)
{
    std::vector<PixelRect> rects;
    if (width <= 0 || height <= 0) {
        return rects;
    }
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
    bool inBand = false;
    int bandLeft = 0;
    int bandRight = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = drawn + static_cast<size_t>(y) * drawnStride;
        uint32_t* to = shown + static_cast<size_t>(y) * shownStride;
        if (std::memcmp(from, to, rowBytes) == 0) {
            inBand = false;
            continue;
        }
        int left = 0;
        while (from[left] == to[left]) {
            ++left;
        }
        int right = width;
        while (from[right - 1] == to[right - 1]) {
            --right;
        }
        std::memcpy(to + left, from + left, static_cast<size_t>(right - left) * sizeof(uint32_t));
        if (inBand) {
            bandLeft = std::min(bandLeft, left);
            bandRight = std::max(bandRight, right);
            PixelRect& band = rects.back();
            band.x = bandLeft;
            band.width = bandRight - bandLeft;
            band.height = y + 1 - band.y;
        } else {
            inBand = true;
            bandLeft = left;
            bandRight = right;
            rects.push_back(PixelRect{left, y, right - left, 1});
        }
    }
    if (rects.size() > maxRects) {
        int left = width;
        int right = 0;
        for (const PixelRect& rect : rects) {
            left = std::min(left, rect.x);
            right = std::max(right, rect.x + rect.width);
        }
        const int top = rects.front().y;
        const int bottom = rects.back().y + rects.back().height;
        rects.assign(1, PixelRect{left, top, right - left, bottom - top});
    }
    return rects;
}
