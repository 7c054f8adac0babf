/*
 * Draws into the global back buffer and compares the result with pictures written as rows of text,
 * one character a pixel. A table row holds a clip, a function that draws and the expected picture;
 * a shared routine prepares the buffer, runs the function and reads the whole buffer back, so
 * pixels drawn outside the clip show up too. The buffer outlives a row, so its size, clip and
 * background are set anew for each one. A drawing limit is not reset there: the function that sets
 * it has to lift it.
 */
#include "platform/drawing.h"

#include "platform/back_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

const Colour kBackground{1, 2, 3, 255};
const Colour kFirst{250, 200, 100, 255};
// Alpha is zero here, yet the pixels drawn in this colour are expected at full strength. The three
// colours must differ in red, green or blue, as alpha does not reach the pixel value.
const Colour kSecond{0, 128, 255, 0};

// The back buffer as text, a row per string: '.' background, 'a' and 'b' the two colours
// drawn, '?' anything else.
std::vector<std::string> Picture()
{
    std::vector<std::string> rows;
    for (int y = 0; y < g_backBuffer.Height(); ++y) {
        std::string row;
        for (int x = 0; x < g_backBuffer.Width(); ++x) {
            const uint32_t pixel = g_backBuffer.GetPixel(x, y);
            // The '?' appears in no expected picture, so a wrong or blended colour fails the
            // comparison just as a misplaced pixel does.
            row += pixel == PixelValue(kBackground) ? '.'
                   : pixel == PixelValue(kFirst)    ? 'a'
                   : pixel == PixelValue(kSecond)   ? 'b'
                                                    : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Holds a size, not a right and bottom edge: {2, 0, 3, 6} covers columns 2 to 4 and rows 0 to 5.
struct Clip {
    int x, y, width, height;
};
const Clip kWhole{0, 0, 8, 6};

struct DrawingCase {
    const char* what;
    Clip clip;
    std::function<void()> draw;
    std::vector<std::string> expected;
};

void Check(const std::vector<DrawingCase>& rows)
{
    for (const auto& row : rows) {
        g_backBuffer.Resize(8, 6);
        // The clip is opened first because the previous row may have left a narrow one, which
        // would keep the background from covering that row's pixels. The row's own clip follows
        // once the background is down.
        g_backBuffer.SetClipRect(kWhole.x, kWhole.y, kWhole.width, kWhole.height);
        DrawFilledBox(0, 0, 8, 6, kBackground);
        g_backBuffer.SetClipRect(row.clip.x, row.clip.y, row.clip.width, row.clip.height);
        row.draw();
        EXPECT_EQ(Picture(), row.expected) << row.what;
    }
}

}  // namespace

TEST(Drawing, PixelValueIsRedGreenBlueWithAlphaDropped)
{
    EXPECT_EQ(PixelValue(Colour{0x12, 0x34, 0x56, 0x78}), 0x00123456u);
    EXPECT_EQ(PixelValue(Colour{255, 255, 255, 255}), 0x00FFFFFFu);
}

TEST(Drawing, PixelsAndLinesCoverExactlyTheirLength)
{
    // A length counts pixels, starting with the given one. The line from column -2 with length 5
    // spans columns -2 to 2, so three pixels are left in the buffer; being cut off does not shift
    // or shorten it otherwise.
    Check({
        {"pixel", kWhole, [] { PutPixel(2, 1, kFirst); },
         {"........", "..a.....", "........", "........", "........", "........"}},
        {"pixel outside the buffer", kWhole, [] { PutPixel(8, 1, kFirst); PutPixel(-1, 0, kFirst); },
         {"........", "........", "........", "........", "........", "........"}},
        {"horizontal line", kWhole, [] { DrawHLine(1, 2, 4, kFirst); },
         {"........", "........", ".aaaa...", "........", "........", "........"}},
        {"vertical line", kWhole, [] { DrawVLine(6, 1, 3, kSecond); },
         {"........", "......b.", "......b.", "......b.", "........", "........"}},
        {"lines of no length", kWhole, [] { DrawHLine(1, 1, 0, kFirst); DrawVLine(2, 2, -3, kFirst); },
         {"........", "........", "........", "........", "........", "........"}},
        {"line running off the buffer", kWhole, [] { DrawHLine(-2, 0, 5, kFirst); DrawVLine(7, 4, 9, kFirst); },
         {"aaa.....", "........", "........", "........", ".......a", ".......a"}},
        {"line cut by the clip", {2, 0, 3, 6}, [] { DrawHLine(0, 3, 8, kFirst); DrawVLine(4, 0, 6, kSecond); },
         {"....b...", "....b...", "....b...", "..aab...", "....b...", "....b..."}},
        {"pixel outside the clip", {2, 2, 2, 2}, [] { PutPixel(1, 2, kFirst); PutPixel(4, 3, kFirst); PutPixel(3, 3, kSecond); },
         {"........", "........", "........", "...b....", "........", "........"}},
    });
}

TEST(Drawing, BoxesFillAndOutlineTheirPixels)
{
    // An outline cut by the clip gets no new edge where it is cut: with columns 0 to 3 and rows 0
    // to 2 visible, the right and bottom sides are simply absent. A width of zero draws nothing,
    // not even a single upright line.
    Check({
        {"filled box", kWhole, [] { DrawFilledBox(1, 1, 3, 2, kFirst); },
         {"........", ".aaa....", ".aaa....", "........", "........", "........"}},
        {"filled box cut by the clip", {2, 2, 6, 4}, [] { DrawFilledBox(1, 1, 3, 3, kFirst); },
         {"........", "........", "..aa....", "..aa....", "........", "........"}},
        {"empty clip", {3, 3, 0, 0}, [] { DrawFilledBox(0, 0, 8, 6, kFirst); },
         {"........", "........", "........", "........", "........", "........"}},
        {"outline box", kWhole, [] { DrawOutlineBox(1, 1, 5, 4, kSecond); },
         {"........", ".bbbbb..", ".b...b..", ".b...b..", ".bbbbb..", "........"}},
        {"outline of one row", kWhole, [] { DrawOutlineBox(2, 1, 3, 1, kSecond); },
         {"........", "..bbb...", "........", "........", "........", "........"}},
        {"outline cut by the clip", {0, 0, 4, 3}, [] { DrawOutlineBox(1, 1, 5, 4, kSecond); },
         {"........", ".bbb....", ".b......", "........", "........", "........"}},
        {"outline of no size", kWhole, [] { DrawOutlineBox(1, 1, 0, 4, kSecond); DrawFilledBox(1, 1, 4, 0, kFirst); },
         {"........", "........", "........", "........", "........", "........"}},
    });
}

TEST(Drawing, StippleIsACheckerboardAnchoredAtTheBoxCorner)
{
    // A pixel is drawn when its column and row distances from the box corner add up to an even
    // number. With the corner at (-1, -2), pixel (0, 0) is 1 and 2 away, a sum of 3, and stays
    // blank, while (1, 0) gives 4 and is drawn.
    Check({
        {"stipple", kWhole, [] { DrawStippleBox(1, 1, 5, 3, kFirst); },
         {"........", ".a.a.a..", "..a.a...", ".a.a.a..", "........", "........"}},
        {"stipple leaves other pixels alone", kWhole,
         [] { DrawFilledBox(0, 0, 4, 2, kSecond); DrawStippleBox(0, 0, 4, 2, kFirst); },
         {"abab....", "baba....", "........", "........", "........", "........"}},
        // The clip starts on an odd offset from the corner in both directions: the pattern
        // keeps its place rather than restarting at the clip.
        {"stipple cut by the clip", {2, 2, 6, 4}, [] { DrawStippleBox(1, 1, 6, 4, kFirst); },
         {"........", "........", "..a.a.a.", "...a.a..", "..a.a.a.", "........"}},
        {"stipple off the top-left of the buffer", kWhole, [] { DrawStippleBox(-1, -2, 4, 4, kFirst); },
         {".a......", "a.a.....", "........", "........", "........", "........"}},
    });
}

TEST(Drawing, BevelCornersBelongToTheirColours)
{
    // The first colour has the top and left sides, the second the right and bottom. Where they
    // meet, the top right corner takes the second colour and the bottom left the first, so a box
    // of two by two is one column of each.
    Check({
        {"bevel", kWhole, [] { DrawBevelBox(1, 1, 5, 4, kFirst, kSecond); },
         {"........", ".aaaab..", ".a...b..", ".a...b..", ".abbbb..", "........"}},
        {"bevel of two by two", kWhole, [] { DrawBevelBox(0, 0, 2, 2, kFirst, kSecond); },
         {"ab......", "ab......", "........", "........", "........", "........"}},
        {"bevel cut by the clip", {2, 0, 6, 6}, [] { DrawBevelBox(1, 1, 5, 4, kFirst, kSecond); },
         {"........", "..aaab..", ".....b..", ".....b..", "..bbbb..", "........"}},
        {"bevel of no size", kWhole, [] { DrawBevelBox(1, 1, 0, 3, kFirst, kSecond); },
         {"........", "........", "........", "........", "........", "........"}},
    });
}

TEST(Drawing, ALimitCutsDownEveryClipSetBeforeOrWhileItHolds)
{
    Check({
        {"limit within the clip", kWhole,
         [] {
             g_backBuffer.LimitDrawing(2, 1, 3, 2);
             DrawFilledBox(0, 0, 8, 6, kFirst);
             g_backBuffer.LiftLimit();
         },
         {"........", "..aaa...", "..aaa...", "........", "........", "........"}},
        {"a clip set under the limit is cut down, and the limit lifted gives it back whole",
         kWhole,
         [] {
             g_backBuffer.LimitDrawing(0, 0, 3, 6);
             g_backBuffer.SetClipRect(1, 1, 6, 4);
             DrawFilledBox(0, 0, 8, 6, kFirst);
             g_backBuffer.LiftLimit();
             // With the limit gone the clip is again columns 1 to 6 and rows 1 to 4. This box
             // spans columns 4 to 7 and rows 4 and 5, so columns 4 to 6 of row 4 are what remains.
             DrawFilledBox(4, 4, 4, 2, kSecond);
         },
         {"........", ".aa.....", ".aa.....", ".aa.....", ".aa.bbb.", "........"}},
        {"a limit outside the clip draws nothing", {0, 0, 2, 2},
         [] {
             // The limit begins at column 5 and the clip ends at column 1, so they share no pixel
             // and the area left to draw in is empty.
             g_backBuffer.LimitDrawing(5, 5, 3, 1);
             DrawFilledBox(0, 0, 8, 6, kFirst);
             g_backBuffer.LiftLimit();
         },
         {"........", "........", "........", "........", "........", "........"}},
    });
}
