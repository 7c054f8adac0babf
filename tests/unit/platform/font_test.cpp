/*
 * Draws text into the global back buffer with real DejaVu faces, then checks the returned widths
 * and the pixels left behind. The usual path is Make, which loads a face and expects no dialog,
 * then ClearBuffer, a draw call, and ChangedPixels or Picture to read the result. The buffer, the
 * text colour and the queued dialog answers are global, so a drawing that is to be compared starts
 * from a fresh fill; otherwise the pixels of the one before would count as well.
 */
#include "lib/debug_utils.h"
#include "platform/back_buffer.h"
#include "platform/font.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A pixel counts as drawn when it differs from this value, so text must not be drawn in this
// colour in tests that count changed pixels.
constexpr uint32_t kBackground = 0x204060;
constexpr uint32_t kBoxGrey = 0xB2B2B2;
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr Colour kWhite{255, 255, 255, 255};
// DejaVu's line height (ascender 1901 plus descender 483) over its em of 2048 units.
constexpr double kDejaVuLineToEm = 2384.0 / 2048.0;

// The resize comes first because the fill covers width * height pixels of the new size. The text
// colour is set back to white since the blending test changes it. No clip is set here, so tests
// that draw after one that narrowed the clip rely on Resize to open it again.
void ClearBuffer(int width, int height)
{
    g_backBuffer.Resize(width, height);
    std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + width * height, kBackground);
    SetTextColour(kWhite);
}

// Returns a copy, so a picture can still be compared after the buffer has been cleared and drawn
// on again.
std::vector<uint32_t> Picture()
{
    return {g_backBuffer.Pixels(), g_backBuffer.Pixels() + g_backBuffer.Width() * g_backBuffer.Height()};
}

// Pixels that are no longer the background inside [left, right) x [top, bottom).
int ChangedPixels(int left, int top, int right, int bottom)
{
    // The bounds are clamped to the buffer, so a rectangle may run past its edges; an empty or
    // inverted one counts 0.
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, g_backBuffer.Height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, g_backBuffer.Width()); ++x) {
            changed += g_backBuffer.GetPixel(x, y) != kBackground ? 1 : 0;
        }
    }
    return changed;
}

int AllChangedPixels()
{
    return ChangedPixels(0, 0, g_backBuffer.Width(), g_backBuffer.Height());
}

// A font that must come up without any warning.
void Make(Font& font, const char* face, int points, bool fixed)
{
    // Emptied first so that a dialog from earlier work is not blamed on this font. The queued Ok
    // is there to answer a warning if one does appear, which then shows up as a failed check
    // below.
    ClearMessageDialogAnswers();
    QueueMessageDialogAnswer(ResultOk);
    font.Initialise(face, points, fixed);
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty()) << face;
    // Drops the Ok that was not needed; left in the queue, it could answer a dialog of a later
    // step.
    ClearMessageDialogAnswers();
}

}  // namespace

TEST(Font, FixedWidthTextIsCountTimesCharWidth)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    ASSERT_TRUE(font.m_fixedWidth);
    ASSERT_GT(font.m_charWidth, 0);

    // The expected cells are the smaller of the character count and maxChars. The bytes E9 80
    // begin a UTF-8 sequence that z cuts short, so each of them takes a cell of its own and the
    // row comes to 3.
    const struct {
        const char* text;
        int maxChars;
        int cells;
    } rows[] = {
        {"", 10, 0}, {"a", 10, 1}, {"Hello", 10, 5}, {"Hello", 3, 3}, {"iiiiMMMM", 99, 8},
        {"\xE9\x80z", 3, 3}, {"x", 0, 0},
    };
    for (const auto& row : rows) {
        ClearBuffer(200, 40);
        EXPECT_EQ(font.GetTextWidth(row.text, row.maxChars), row.cells * font.m_charWidth) << row.text;
        EXPECT_EQ(font.DrawText(5, 5, row.text, row.maxChars), row.cells * font.m_charWidth) << row.text;
    }
}

TEST(Font, CellHeightFollowsThePointSizeAt96DotsPerInch)
{
    // Pixels are points * 96 / 72 rounded to the nearest: 8 points give 10.67, so 11, while 10
    // points give 13.33, so 13.
    const struct {
        int points;
        int pixels;
    } rows[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}, {12, 16}, {14, 19}, {20, 27}};
    for (const auto& row : rows) {
        EXPECT_EQ(PointsToPixels(row.points), row.pixels) << row.points;
        Font font;
        Make(font, "DejaVu Sans Mono", row.points, true);
        // At 10 points this is 13 * 1.164 = 15.13, so a height of 15 or 16 passes. The tolerance
        // leaves room for rounding the line height to whole pixels.
        EXPECT_NEAR(font.m_charHeight, row.pixels * kDejaVuLineToEm, 1.0) << row.points;
    }
}

TEST(Font, AMissingFaceIsReplacedWithAWarning)
{
    const std::string missing = "Scrivlet No Such Face";
    // The second row differs from the first only in letter case and must not warn, so face names
    // are matched without regard to case.
    const struct {
        std::string face;
        bool fixed;
        bool warns;
    } rows[] = {
        {"DejaVu Sans Mono", true, false},
        {"dejavu sans MONO", true, false},
        {"DejaVu Sans", false, false},
        {missing, true, true},
        {missing, false, true},
    };
    for (const auto& row : rows) {
        ClearMessageDialogAnswers();
        QueueMessageDialogAnswer(ResultOk);
        Font font;
        font.Initialise(row.face.c_str(), 10, row.fixed);
        const auto shown = TakeAnsweredMessageDialogs();
        ClearMessageDialogAnswers();
        // A global flag, put back so that nothing done to it in this row carries over to the next
        // row or test.
        g_releaseAssertsSilenced = false;

        if (row.warns) {
            // An ASSERT rather than an EXPECT, because shown[0] below would read past the end of
            // an empty list.
            ASSERT_EQ(shown.size(), 1u) << row.face;
            EXPECT_EQ(shown[0].caption, "Warning");
            const std::string head = "Attempt to load font '" + row.face + "' failed.\n'";
            const std::string tail = "' will be used instead.";
            const std::string& text = shown[0].text;
            EXPECT_EQ(text.substr(0, head.size()), head) << text;
            // The substitute's name depends on the machine, so only the text around it is
            // compared. Being strictly longer than both parts means that a name stands between
            // them, and it keeps the subtraction in the next check from wrapping round.
            ASSERT_GT(text.size(), head.size() + tail.size()) << text;
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        } else {
            EXPECT_TRUE(shown.empty()) << row.face;
        }

        // The substitute works, and a fixed-pitch request gets a fixed-pitch face.
        EXPECT_EQ(font.m_fixedWidth, row.fixed) << row.face;
        EXPECT_GT(font.m_charWidth, 0) << row.face;
        EXPECT_GT(font.m_charHeight, 0) << row.face;
        ClearBuffer(100, 40);
        EXPECT_GT(font.DrawText(4, 4, "A", 1), 0) << row.face;
        EXPECT_GT(AllChangedPixels(), 0) << row.face;
    }
}

TEST(Font, ALetterStaysInItsCellAndInsideTheClip)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    const int left = 10;
    const int top = 6;
    const int right = left + font.m_charWidth;
    const int bottom = top + font.m_charHeight;

    // The first clip covers the whole cell and the second lies within it. The third ends at the
    // cell's left edge and the fourth starts at its bottom edge, so these two touch the cell
    // without sharing a pixel with it.
    const struct {
        int x, y, width, height;
        bool drawsSomething;
    } clips[] = {
        {0, 0, 64, 40, true},
        {left + 2, top + 4, 3, 5, true},
        {0, 0, left, 40, false},
        {0, bottom, 64, 40, false},
    };
    for (const auto& clip : clips) {
        ClearBuffer(64, 40);
        g_backBuffer.SetClipRect(clip.x, clip.y, clip.width, clip.height);
        // Coordinates are truncated to whole pixels.
        EXPECT_EQ(font.DrawText(left + 0.7f, top + 0.9f, "A", 1), font.m_charWidth);

        // Intersects the cell with the clip. For the third clip both inLeft and inRight are 10, so
        // the overlap is empty, inside is 0, and the comparison below then demands that no pixel
        // changed anywhere in the buffer.
        const int inLeft = std::max(left, clip.x);
        const int inTop = std::max(top, clip.y);
        const int inRight = std::min(right, clip.x + clip.width);
        const int inBottom = std::min(bottom, clip.y + clip.height);
        const int inside = inRight > inLeft && inBottom > inTop ? ChangedPixels(inLeft, inTop, inRight, inBottom) : 0;
        EXPECT_EQ(inside, AllChangedPixels()) << "pixels outside the cell or clip, clip x " << clip.x;
        EXPECT_EQ(inside > 0, clip.drawsSomething) << "clip x " << clip.x;
    }
}

// Drawn white on black, a pixel is its coverage; drawn in a colour over another, each channel
// must be (text * coverage + background * (255 - coverage) + 127) / 255, whole glyphs and glyphs
// cut by the clip at any offset alike.
TEST(Font, TextIsBlendedOverTheBackgroundRoundedToTheNearest)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    const char* const text = "W@%g\xE6\x96\x87";  // a CJK character from a fallback face
    constexpr int kWidth = 80;
    constexpr int kHeight = 24;
    // Does not use ClearBuffer, since background, colour and clip vary here. The clip is set after
    // the resize and before the drawing, and the length passed is in bytes: 7 for four ASCII
    // characters and one of three bytes.
    const auto draw = [&](uint32_t background, Colour colour, int clipLeft) {
        g_backBuffer.Resize(kWidth, kHeight);
        std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + kWidth * kHeight, background);
        g_backBuffer.SetClipRect(clipLeft, 0, kWidth - clipLeft, kHeight);
        SetTextColour(colour);
        font.DrawTextN(3, 2, text, static_cast<int>(strlen(text)), TextEncoding::Utf8);
        return Picture();
    };
    const std::vector<uint32_t> coverage = draw(0x000000, kWhite, 0);
    // At least one pixel must be partly covered; with only 0 and 255 in the mask the rounding
    // would never be put to the test.
    ASSERT_GT(std::count_if(coverage.begin(), coverage.end(),
                            [](uint32_t pixel) { return pixel != 0 && pixel != kWhitePixel; }),
              0);
    const struct {
        uint32_t background;
        Colour colour;
    } cases[] = {
        {0x0A82DC, {200, 100, 50, 255}},
        {0xFFFFFF, {0, 0, 0, 255}},
        {0x1E1E1E, {212, 212, 212, 255}},
    };
    for (const auto& row : cases) {
        // The text starts at x 3, so the left clips 5, 6 and 7 cut 2, 3 and 4 pixels off its
        // start, while 0 leaves it whole.
        for (const int clipLeft : {0, 5, 6, 7}) {
            const std::vector<uint32_t> picture = draw(row.background, row.colour, clipLeft);
            for (int i = 0; i < kWidth * kHeight; ++i) {
                // Left of the clip nothing may be drawn. A coverage of 0 expresses that, because
                // the formula then gives (back * 255 + 127) / 255, which is back again. The mask
                // is grey, so its low byte serves for all three channels.
                const uint32_t c = i % kWidth >= clipLeft ? coverage[static_cast<size_t>(i)] & 0xFF : 0;
                const auto channel = [&](uint32_t fore, int shift) {
                    const uint32_t back = (row.background >> shift) & 0xFF;
                    // Adding 127 before the division rounds to the nearest. Red 200 over red 10 at
                    // coverage 128 gives (25600 + 1270 + 127) / 255 = 105, the exact value being
                    // 105.37.
                    return ((fore * c + back * (255 - c) + 127) / 255) << shift;
                };
                const uint32_t expected = channel(row.colour.r, 16) | channel(row.colour.g, 8) |
                                          channel(row.colour.b, 0);
                ASSERT_EQ(picture[static_cast<size_t>(i)], expected)
                    << "pixel " << i << " coverage " << c << " clip " << clipLeft;
            }
        }
    }
}

TEST(Font, ControlBytesDrawAsGreyBoxes)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    const int cw = font.m_charWidth;
    const int ch = font.m_charHeight;
    const int x0 = 4;
    const int y0 = 3;

    const struct {
        const char* text;
        int count;
        // Picks DrawTextN, which draws a NUL as a control byte, instead of DrawText, which stops
        // at it. The same three bytes a, NUL, b therefore take 3 cells one way and 1 the other.
        bool nulIsControl;
        std::vector<int> boxCells;
        int cells;
    } rows[] = {
        {"ab\tc", 4, false, {2}, 4},
        {"\x01\xE9", 2, false, {0}, 2},
        {"\x1F\x1Fz", 3, false, {0, 1}, 3},
        {"a\0b", 3, false, {}, 1},
        {"a\0b", 3, true, {1}, 3},
    };
    for (const auto& row : rows) {
        const std::string name = std::string(row.text, static_cast<size_t>(row.count));
        ClearBuffer(200, 40);
        const int width = row.nulIsControl ? font.DrawTextN(x0, y0, row.text, row.count)
                                           : font.DrawText(x0, y0, row.text, row.count);
        EXPECT_EQ(width, row.cells * cw) << name;
        // GetTextWidth stops at a NUL as DrawText does, so it is not comparable with DrawTextN
        // here.
        if (!row.nulIsControl) {
            EXPECT_EQ(font.GetTextWidth(row.text, row.count), width) << name;
        }
        EXPECT_EQ(ChangedPixels(x0 + width, 0, 200, 40), 0) << name;

        for (int cell = 0; cell < row.cells; ++cell) {
            const int cellX = x0 + cell * cw;
            const bool box = std::find(row.boxCells.begin(), row.boxCells.end(), cell) != row.boxCells.end();
            int grey = 0;
            int changed = 0;
            for (int y = y0; y < y0 + ch; ++y) {
                for (int x = cellX; x < cellX + cw; ++x) {
                    const uint32_t pixel = g_backBuffer.GetPixel(x, y);
                    // The box is an outline one pixel thick, set in by one pixel from the cell's
                    // edges. In a cell 8 pixels wide, with columns 0 to 7, its sides are columns 1
                    // and 6; the outer ring and the inside must stay background.
                    const bool onBorder = x >= cellX + 1 && x <= cellX + cw - 2 && y >= y0 + 1 &&
                                          y <= y0 + ch - 2 &&
                                          (x == cellX + 1 || x == cellX + cw - 2 || y == y0 + 1 || y == y0 + ch - 2);
                    grey += pixel == kBoxGrey ? 1 : 0;
                    changed += pixel != kBackground ? 1 : 0;
                    if (box) {
                        EXPECT_EQ(pixel, onBorder ? kBoxGrey : kBackground)
                            << name << " cell " << cell << " at " << x << "," << y;
                    }
                }
            }
            if (!box) {
                // Smoothed glyph edges cannot give this grey by accident. White over the
                // background reaches red 0xB2 at coverage 167, where blue is already 0xC8.
                EXPECT_EQ(grey, 0) << name << " cell " << cell;
                EXPECT_GT(changed, 0) << name << " cell " << cell;
            }
        }
    }
}

TEST(Font, ProportionalWidthIsTheSumOfAdvances)
{
    Font font;
    Make(font, "DejaVu Sans", 8, false);
    ASSERT_FALSE(font.m_fixedWidth);
    EXPECT_LT(font.GetTextWidth("iiii", 4), font.GetTextWidth("MMMM", 4));

    // Kerning would pull together pairs such as the A and V in WAVE, so equality with the plain
    // sum of widths also shows that none is applied.
    for (const char* text : {"Hello, World", "iiii", "MMMM", "a\tb", "\x80\xE9!", "WAVE"}) {
        const int length = static_cast<int>(strlen(text));
        int sum = 0;
        for (int i = 0; i < length; ++i) {
            // Measuring byte by byte works because no string here holds a valid multi-byte
            // sequence: 80 and E9 before an exclamation mark are invalid bytes, each measured
            // alone.
            sum += font.GetTextWidth(text + i, 1);
        }
        // The limit is far beyond the text, so the measuring has to stop at the terminator.
        EXPECT_EQ(font.GetTextWidth(text, 999999), sum) << text;

        // Drawing advances by the measured width: the text drawn in two pieces, the second
        // placed at the measured width of the first, is the same picture.
        ClearBuffer(200, 30);
        EXPECT_EQ(font.DrawText(3, 2, text, length), sum) << text;
        const std::vector<uint32_t> whole = Picture();
        ClearBuffer(200, 30);
        const int split = length / 2;
        const int first = font.DrawText(3, 2, text, split);
        EXPECT_EQ(first, font.GetTextWidth(text, split)) << text;
        font.DrawText(static_cast<float>(3 + first), 2, text + split, length - split);
        EXPECT_TRUE(Picture() == whole) << text;
    }
}

TEST(Font, HighBytesDrawTheirWindows1252Characters)
{
    Font font;
    Make(font, "DejaVu Sans", 10, false);
    // 0x81 is undefined and draws as the face's missing-character shape; the others are the
    // euro sign, S caron, the trade mark sign, the pound sign and e acute.
    const unsigned char bytes[] = {0x81, 0x80, 0x8A, 0x99, 0xA3, 0xE9};
    std::vector<std::vector<uint32_t>> pictures;
    for (const unsigned char byte : bytes) {
        const char text[] = {static_cast<char>(byte), 0};
        ClearBuffer(40, 30);
        EXPECT_GT(font.DrawText(5, 5, text, 1, TextEncoding::Windows1252), 0) << int(byte);
        EXPECT_GT(AllChangedPixels(), 0) << int(byte);
        // None of these bytes may be treated as a control byte, not even the undefined 0x81.
        EXPECT_EQ(std::count(g_backBuffer.Pixels(), g_backBuffer.Pixels() + 40 * 30, kBoxGrey), 0) << int(byte);
        pictures.push_back(Picture());
    }
    // Compares all 15 pairs of the six pictures, so two bytes that end up as the same shape are
    // caught, for instance if a character were missing and drawn like 0x81.
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_FALSE(pictures[i] == pictures[j]) << int(bytes[i]) << " looks like " << int(bytes[j]);
        }
    }
}

TEST(Font, EachFontDrawsWithItsOwnFaceWhileAnotherIsHeld)
{
    Font mono;
    Font prop;
    Make(mono, "DejaVu Sans Mono", 10, true);
    Make(prop, "DejaVu Sans", 8, false);

    ClearBuffer(60, 30);
    mono.DrawText(2, 2, "Wg", 2);
    const std::vector<uint32_t> alone = Picture();

    // Mono stays selected from here to ReleaseSelection. The drawing with prop in between must
    // neither come out in mono's face nor leave its own face behind for mono's next drawing.
    mono.HoldSelection();
    EXPECT_TRUE(mono.m_keepSelected);
    ClearBuffer(60, 30);
    prop.DrawText(2, 2, "Wg", 2);
    EXPECT_FALSE(Picture() == alone);
    ClearBuffer(60, 30);
    mono.DrawText(2, 2, "Wg", 2);
    EXPECT_TRUE(Picture() == alone);
    mono.ReleaseSelection();
    EXPECT_FALSE(mono.m_keepSelected);
}

TEST(Font, FormattedTextIsPlacedByItsEdgeOrCentre)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    const int cw = font.m_charWidth;
    using Formatter = int (*)(Font&, float, float, const char*, ...);
    // Longer than the formatting functions keep: the last row expects only the first 511
    // characters to be drawn and counted.
    const std::string longText(600, 'x');

    const struct {
        Formatter draw;
        const char* format;
        const char* argument;
        float x;
        // Where the first cell must start, worked out from x by the alignment. With cells 8 pixels
        // wide, the right-aligned row starts at 150 - 64 = 86 and the centred one at 100 - 12 =
        // 88.
        int left;
        int cells;
    } rows[] = {
        {DrawTextLeft, "%s items", "12", 40.0f, 40, 8},
        {DrawTextRight, "%s items", "12", 150.0f, 150 - 8 * cw, 8},
        {DrawTextCentre, "%s", "abc", 100.0f, 100 - (3 * cw) / 2, 3},
        {DrawTextLeft, "%s", longText.c_str(), 0.0f, 0, 511},
    };
    for (const auto& row : rows) {
        const std::string expected = std::string(row.format) == "%s" ? std::string(row.argument)
                                                                     : std::string(row.argument) + " items";
        ClearBuffer(5000, 20);
        // The reference is drawn by plain DrawText at the expected place, so the formatted call is
        // compared with a picture that involves no formatting or alignment.
        font.DrawText(static_cast<float>(row.left), 0, expected.c_str(), row.cells);
        const std::vector<uint32_t> reference = Picture();

        ClearBuffer(5000, 20);
        EXPECT_EQ(row.draw(font, row.x, 0, row.format, row.argument), row.cells * cw) << row.format;
        EXPECT_TRUE(Picture() == reference) << row.format << " at " << row.x;
    }
}

TEST(Font, Utf8CharactersTakeTheirColumnsInAFixedWidthFont)
{
    Font font;
    Make(font, "DejaVu Sans Mono", 10, true);
    const int cw = font.m_charWidth;
    const struct {
        const char* text;
        int cells;
    } rows[] = {
        {"caf\xC3\xA9", 4},                     // e acute
        {"\xE2\x82\xAC\xCE\xB1\xCE\xB2", 3},       // euro sign, alpha, beta
        {"\xE6\x97\xA5\xE6\x9C\xAC", 4},           // two CJK ideographs, two cells each
        {"\xF0\x9F\x98\x80!", 3},                // an emoji is wide too
        {"e\xCC\x81x", 2},                       // a combining acute takes no cell
        {"\xE9z", 2},                            // an invalid byte is one cell
        {"\xF0\x9F\x98", 3},                     // so is each byte of a cut sequence
        {"\xC0\xAF\xED\xA0\x80", 5},               // overlong and surrogate: every byte
    };
    for (const auto& row : rows) {
        // Lengths are in bytes. The first row has 5 of them, which make 4 cells read as UTF-8 and
        // 5 read as Windows-1252.
        const int length = static_cast<int>(strlen(row.text));
        ClearBuffer(300, 40);
        EXPECT_EQ(font.GetTextWidth(row.text, length), row.cells * cw) << row.text;
        EXPECT_EQ(font.DrawText(5, 5, row.text, length), row.cells * cw) << row.text;
        EXPECT_EQ(ChangedPixels(5 + row.cells * cw, 0, 300, 40), 0) << row.text;
        EXPECT_EQ(ChangedPixels(0, 0, 5, 40), 0) << row.text;
        // Read as Windows-1252, every byte is a cell.
        EXPECT_EQ(font.GetTextWidth(row.text, length, TextEncoding::Windows1252), length * cw) << row.text;
        // This draws over the earlier picture without clearing it, so the returned width alone is
        // checked.
        EXPECT_EQ(font.DrawTextN(5, 5, row.text, length, TextEncoding::Windows1252), length * cw) << row.text;
    }
}

TEST(Font, InvalidUtf8BytesAreBoxesInTheTextColour)
{
    for (const bool fixed : {true, false}) {
        Font font;
        Make(font, fixed ? "DejaVu Sans Mono" : "DejaVu Sans", 10, fixed);
        const int cw = font.m_charWidth;
        const int ch = font.m_charHeight;
        const int x0 = 4;
        const int y0 = 3;
        const struct {
            const char* text;
            std::vector<int> boxCells;  // cells holding a box in the text colour
        } rows[] = {
            {"\xFF", {0}},
            {"\x80\x80", {0, 1}},
            {"\xC3", {0}},
            {"\xC3\xA9", {}},
            {"\x01\xFE", {1}},
        };
        for (const auto& row : rows) {
            const int length = static_cast<int>(strlen(row.text));
            ClearBuffer(200, 40);
            font.DrawTextN(x0, y0, row.text, length);
            for (const int cell : row.boxCells) {
                // Cells are counted in units of m_charWidth for the proportional face too, so an
                // invalid byte must advance by that width there as well. In the last row this
                // includes the grey control box that comes before the white one.
                const int left = x0 + cell * cw + 1;
                const int right = x0 + (cell + 1) * cw - 2;
                for (int y = y0 + 1; y <= y0 + ch - 2; ++y) {
                    for (int x = left; x <= right; ++x) {
                        const bool border = x == left || x == right || y == y0 + 1 || y == y0 + ch - 2;
                        EXPECT_EQ(g_backBuffer.GetPixel(x, y), border ? kWhitePixel : kBackground)
                            << row.text << " cell " << cell << " at " << x << "," << y;
                    }
                }
            }
            if (row.boxCells.empty()) {
                // A valid character is a glyph: no box border runs along its cell's top.
                int topRow = 0;
                for (int x = x0 + 1; x < x0 + cw - 1; ++x) {
                    topRow += g_backBuffer.GetPixel(x, y0 + 1) == kWhitePixel ? 1 : 0;
                }
                // The loop looks at cw - 2 pixels, and a box would turn all of them white.
                EXPECT_LT(topRow, cw - 2) << row.text;
                EXPECT_GT(AllChangedPixels(), 0) << row.text;
            }
        }
    }
}

TEST(Font, ACombiningMarkIsDrawnOverTheCharacterBefore)
{
    for (const bool fixed : {true, false}) {
        Font font;
        Make(font, fixed ? "DejaVu Sans Mono" : "DejaVu Sans", 10, fixed);
        const int base = font.GetTextWidth("e", 1);
        ClearBuffer(100, 40);
        EXPECT_EQ(font.DrawText(10, 5, "e", 1), base);
        const std::vector<uint32_t> plain = Picture();
        const int plainPixels = AllChangedPixels();

        ClearBuffer(100, 40);
        // The three bytes are e and the two-byte U+0301. The width must stay that of e alone, so
        // the mark adds no advance.
        EXPECT_EQ(font.DrawText(10, 5, "e\xCC\x81", 3), base);
        EXPECT_FALSE(Picture() == plain) << fixed;
        // More pixels than the plain letter has, so the mark must be added to the letter and not
        // replace it.
        EXPECT_GT(AllChangedPixels(), plainPixels) << fixed;
        // The accent stays within the letter's cell.
        EXPECT_EQ(ChangedPixels(10, 0, 10 + base, 40), AllChangedPixels()) << fixed;
    }
}

TEST(Font, ACharacterTheFaceLacksIsDrawnFromAnInstalledFaceThatHasIt)
{
    // DejaVu Sans Mono has no emoji; DejaVu Sans has the emoticons.
    Font font;
    Make(font, "DejaVu Sans Mono", 12, true);
    const auto draw = [&](const char* text) {
        ClearBuffer(100, 40);
        // Each emoji is four bytes and takes two cells, even though its glyph comes from a face
        // other than the fixed-width one.
        EXPECT_EQ(font.DrawText(10, 5, text, 4), 2 * font.m_charWidth) << text;
        EXPECT_EQ(ChangedPixels(10, 0, 10 + 2 * font.m_charWidth, 40), AllChangedPixels()) << text;
        return Picture();
    };
    const std::vector<uint32_t> grinning = draw("\xF0\x9F\x98\x80");
    const std::vector<uint32_t> winking = draw("\xF0\x9F\x98\x89");
    // U+10FFFD, a private-use character no face has, is the missing-character shape.
    ClearBuffer(100, 40);
    font.DrawText(10, 5, "\xF4\x8F\xBF\xBD", 4);
    const std::vector<uint32_t> missing = Picture();
    // If neither emoji were found, both would be the missing-character shape and these pictures
    // would be equal.
    EXPECT_FALSE(grinning == winking);
    EXPECT_FALSE(grinning == missing);
    // A second drawing, from the cache, is the same picture.
    EXPECT_TRUE(draw("\xF0\x9F\x98\x80") == grinning);
}
