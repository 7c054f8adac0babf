/*
 * Checks CopyChangedRects, which brings a shown picture up to date with a drawn one and returns
 * the rectangles that changed. Both tests paint into the drawn pixels of Pictures, call Copy and
 * then ask Same whether the two pictures agree. The first compares the returned rectangles with a
 * table; the second carries one pair of pictures through 200 random frames, so later frames start
 * from what earlier copies left. The two buffers have different row lengths, so an index must use
 * the stride of its own buffer.
 */
#include "platform/frame_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{

constexpr int kWidth = 40;
constexpr int kHeight = 30;
// The shown picture's rows are longer than the drawn ones, as a window surface's pitch may be.
constexpr size_t kShownStride = 48;

struct Pictures {
    std::vector<uint32_t> drawn = std::vector<uint32_t>(kWidth * kHeight, 0x00202020u);
    std::vector<uint32_t> shown = std::vector<uint32_t>(kShownStride * kHeight, 0x00202020u);

    // Both strides count pixels, not bytes: 40 for the drawn rows and 48 for the shown ones.
    std::vector<PixelRect> Copy(size_t maxRects = 16)
    {
        return CopyChangedRects(drawn.data(), kWidth, shown.data(), kShownStride, kWidth, kHeight,
                                maxRects);
    }
    bool Same() const
    {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (drawn[y * kWidth + x] != shown[y * kShownStride + x]) {
                    return false;
                }
            }
        }
        return true;
    }
};

bool Equal(const PixelRect& p, const PixelRect& q)
{
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

}  // namespace

TEST(FrameChanges, EachBandOfChangedRowsIsOneRectangleAsWideAsItsChanges)
{
    // Changes that share a row merge into one band: {2,4,2,2} covers rows 4 to 5 and {30,5,3,3}
    // rows 5 to 7, so the band spans rows 4 to 7 and columns 2 to 32, which is {2,4,31,4}. Three
    // bands with a limit of 2 collapse into their common bounds, columns 1 to 10 and rows 1 to 11.
    const struct {
        const char* what;
        std::vector<PixelRect> painted;  // filled with a new colour in the drawn picture
        std::vector<PixelRect> expected;
        size_t maxRects;
    } rows[] = {
        {"unchanged", {}, {}, 16},
        {"one pixel", {{5, 7, 1, 1}}, {{5, 7, 1, 1}}, 16},
        {"a blinking cursor", {{12, 3, 2, 15}}, {{12, 3, 2, 15}}, 16},
        {"two bands", {{0, 0, 3, 2}, {30, 20, 10, 10}}, {{0, 0, 3, 2}, {30, 20, 10, 10}}, 16},
        {"side by side on the same rows", {{2, 4, 2, 2}, {30, 5, 3, 3}}, {{2, 4, 31, 4}}, 16},
        {"too many bands", {{1, 1, 1, 1}, {9, 5, 2, 1}, {4, 9, 1, 3}}, {{1, 1, 10, 11}}, 2},
        {"the whole frame", {{0, 0, kWidth, kHeight}}, {{0, 0, kWidth, kHeight}}, 16},
    };
    for (const auto& row : rows) {
        Pictures pictures;
        for (const PixelRect& rect : row.painted) {
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                for (int x = rect.x; x < rect.x + rect.width; ++x) {
                    pictures.drawn[y * kWidth + x] = 0x00FFEE00u;
                }
            }
        }
        const std::vector<uint32_t> shownBefore = pictures.shown;
        const std::vector<PixelRect> rects = pictures.Copy(row.maxRects);
        ASSERT_EQ(rects.size(), row.expected.size()) << row.what;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Equal(rects[i], row.expected[i]))
                << row.what << ": rectangle " << i << " is " << rects[i].x << "," << rects[i].y
                << " " << rects[i].width << "x" << rects[i].height;
        }
        EXPECT_TRUE(pictures.Same()) << row.what;
        if (row.painted.empty()) {
            EXPECT_EQ(pictures.shown, shownBefore) << row.what;
        }
    }
}

TEST(FrameChanges, RandomFramesLeaveTheScreenEqualToTheFrameAndEveryChangeInsideARectangle)
{
    std::mt19937 random(20240501);
    Pictures pictures;
    for (int frame = 0; frame < 200; ++frame) {
        const std::vector<uint32_t> before = pictures.shown;
        const int changes = static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            // A frame may hit one pixel twice, so the coverage check below compares the shown
            // picture before and after the copy instead of remembering the painted positions.
            pictures.drawn[random() % pictures.drawn.size()] = random() & 0x00FFFFFFu;
        }
        const std::vector<PixelRect> rects = pictures.Copy(1 + random() % 4);
        ASSERT_TRUE(pictures.Same()) << "frame " << frame;
        // Pixels outside the pitch's row are never written.
        for (int y = 0; y < kHeight; ++y) {
            for (size_t x = kWidth; x < kShownStride; ++x) {
                ASSERT_EQ(pictures.shown[y * kShownStride + x], 0x00202020u);
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (before[y * kShownStride + x] == pictures.shown[y * kShownStride + x]) {
                    continue;
                }
                bool covered = false;
                for (const PixelRect& r : rects) {
                    covered = covered || (x >= r.x && x < r.x + r.width && y >= r.y &&
                                          y < r.y + r.height);
                }
                ASSERT_TRUE(covered) << "frame " << frame << ": " << x << "," << y;
            }
        }
    }
}
