/*
 * Checks bitmap loading and texture drawing by building small BMP files from rows of letters and
 * reading the back buffer as letters again. BitmapFile encodes a picture in a given format,
 * WriteFile stores it in a temporary folder, Texture or BitmapRGBA loads it, and Screen turns the
 * drawn pixels into text to compare. Fatal assertions are caught by AssertionsDuring, which
 * answers their message box. The back buffer, the queued answers and the silencing flag are
 * global, so ClearScreen and AssertionsDuring reset them before they are used again.
 */
#include "platform/texture.h"

#include "lib/debug_utils.h"
#include "platform/back_buffer.h"
#include "platform/bitmap.h"
#include "platform/drawing.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"
#include "support/temporary_folder.h"
#include "system/binary_file_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// Picture letters: '.' magenta, the transparent colour; 'm' one step off magenta, which is
// opaque; 'k' black, opaque too, so a mask that confused black with transparency shows.
const std::map<char, Colour> kColours = {
    {'.', {255, 0, 255, 255}}, {'m', {255, 0, 254, 255}}, {'r', {200, 0, 0, 255}},
    {'g', {0, 160, 0, 255}},   {'k', {0, 0, 0, 255}},     {'w', {255, 255, 255, 255}},
};
const Colour kBackground{9, 9, 9, 255};

// 16 x 3, top row first.
const std::vector<std::string> kPicture = {
    "..rg..kw..mm..r.",
    "rrrrggggkkkkwwww",
    ".k.k.k.k.m.m.m.m",
};

struct BitmapFormat {
    const char* what;
    int bitsPerPixel;
    bool coreHeader;      // the 12-byte information header instead of the 40-byte one
    bool topDown;         // stored top row first, marked by a negative height
    std::string palette;  // picture letters in palette order, for 4 and 8 bits per pixel
};

// Appends the low `count` bytes of the value, lowest first, as BMP files store numbers: 0x0102 in
// two bytes becomes 02 01.
void Put(std::string* bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A bitmap file holding `picture` (rows top first, all of one width).
std::string BitmapFile(const BitmapFormat& format, const std::vector<std::string>& picture)
{
    const int width = static_cast<int>(picture[0].size());
    const int height = static_cast<int>(picture.size());
    const bool paletted = format.bitsPerPixel != 24;
    const int entryBytes = format.coreHeader ? 3 : 4;
    const int headerBytes = 14 + (format.coreHeader ? 12 : 40);
    const int paletteBytes = paletted ? entryBytes * static_cast<int>(format.palette.size()) : 0;

    std::string rows;
    for (int stored = 0; stored < height; ++stored) {
        const std::string& line = picture[static_cast<size_t>(format.topDown ? stored : height - 1 - stored)];
        const size_t rowStart = rows.size();
        for (size_t x = 0; x < line.size(); ++x) {
            // Used only by the paletted branches; at 24 bits the palette is empty and the result
            // means nothing. A paletted format must therefore list every letter of its picture,
            // and at 4 bits within the first 16 entries.
            const uint32_t index = static_cast<uint32_t>(format.palette.find(line[x]));
            if (format.bitsPerPixel == 24) {
                const Colour colour = kColours.at(line[x]);
                rows += {static_cast<char>(colour.b), static_cast<char>(colour.g), static_cast<char>(colour.r)};
            } else if (format.bitsPerPixel == 8) {
                Put(&rows, index, 1);
            } else if (x % 2 == 0) {
                // Two pixels share a byte, the left one in the high half. With the palette
                // "xgrmk.wx", "rg" has the indexes 2 and 1: this writes 0x20 and the next pixel
                // turns it into 0x21.
                Put(&rows, index << 4, 1);
            } else {
                rows.back() = static_cast<char>(rows.back() | static_cast<char>(index));
            }
        }
        // BMP rows are padded to a multiple of 4 bytes. At 24 bits, 16 pixels take 48 bytes and
        // need no padding, while 5 pixels would take 15 and get one byte.
        while ((rows.size() - rowStart) % 4 != 0) {
            rows.push_back('\0');
        }
    }

    std::string file = "BM";
    // The file size, then four reserved bytes, then the offset of the pixels. For kPicture at 24
    // bits these are 54 + 144 = 198 and 54.
    Put(&file, static_cast<uint32_t>(headerBytes + paletteBytes) + static_cast<uint32_t>(rows.size()), 4);
    Put(&file, 0, 4);
    Put(&file, static_cast<uint32_t>(headerBytes + paletteBytes), 4);
    // A negative height goes through the unsigned type as two's complement, so -3 is stored as
    // 0xFFFFFFFD.
    const uint32_t storedHeight = static_cast<uint32_t>(format.topDown ? -height : height);
    if (format.coreHeader) {
        Put(&file, 12, 4);
        Put(&file, static_cast<uint32_t>(width), 2);
        Put(&file, storedHeight, 2);
        Put(&file, 1, 2);
        Put(&file, static_cast<uint32_t>(format.bitsPerPixel), 2);
    } else {
        Put(&file, 40, 4);
        Put(&file, static_cast<uint32_t>(width), 4);
        Put(&file, storedHeight, 4);
        Put(&file, 1, 2);
        Put(&file, static_cast<uint32_t>(format.bitsPerPixel), 2);
        Put(&file, 0, 4);
        Put(&file, static_cast<uint32_t>(rows.size()), 4);
        Put(&file, 2835, 4);
        Put(&file, 2835, 4);
        Put(&file, paletted ? static_cast<uint32_t>(format.palette.size()) : 0, 4);
        Put(&file, 0, 4);
    }
    if (paletted) {
        for (const char letter : format.palette) {
            // Letters without a colour, such as 'x', are filler entries that push the used ones to
            // scattered indexes. A reader that mixed up indexes would then pick a filler colour,
            // which Screen shows as '?'.
            const Colour colour = kColours.count(letter) != 0 ? kColours.at(letter) : Colour{1, 2, 3, 0};
            file += {static_cast<char>(colour.b), static_cast<char>(colour.g), static_cast<char>(colour.r)};
            if (!format.coreHeader) {
                file.push_back('\0');
            }
        }
    }
    return file + rows;
}

std::string WriteFile(const TemporaryFolder& folder, const std::string& name, const std::string& bytes)
{
    const std::string path = folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The back buffer as text, a row per string: '-' the background, else the picture letter of
// the pixel's colour, '?' for anything else.
std::vector<std::string> Screen()
{
    std::vector<std::string> rows;
    for (int y = 0; y < g_backBuffer.Height(); ++y) {
        std::string row;
        for (int x = 0; x < g_backBuffer.Width(); ++x) {
            const uint32_t pixel = g_backBuffer.GetPixel(x, y);
            // The background colour is not among the picture colours, so no later match can
            // replace '-'. A magenta pixel that was painted by mistake shows as '.', not as
            // background.
            char letter = pixel == PixelValue(kBackground) ? '-' : '?';
            for (const auto& [candidate, colour] : kColours) {
                if (pixel == PixelValue(colour)) {
                    letter = candidate;
                }
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

void ClearScreen(int width, int height)
{
    g_backBuffer.Resize(width, height);
    DrawFilledBox(0, 0, width, height, kBackground);
}

// Runs `action` with one fatal assertion answered No; the texts of the boxes shown.
template <class Action>
std::vector<std::string> AssertionsDuring(Action&& action)
{
    // Answers left by an earlier test are dropped, so the single No belongs to this action and
    // lets the test go on after the box.
    ClearMessageDialogAnswers();
    QueueMessageDialogAnswer(ResultNo);
    action();
    // Keeps a silenced state from carrying over and hiding the assertions of the next action.
    g_releaseAssertsSilenced = false;
    std::vector<std::string> texts;
    for (const auto& shown : TakeAnsweredMessageDialogs()) {
        texts.push_back(shown.text);
    }
    ClearMessageDialogAnswers();
    return texts;
}

const BitmapFormat kFormats[] = {
    {"24 bits", 24, false, false, ""},
    {"24 bits, top row first", 24, false, true, ""},
    {"8 bits", 8, false, false, "xxxxxkxwxx.xgxxmxxxr"},
    {"8 bits, small header", 8, true, false, "w.rgkm"},
    {"4 bits", 4, false, false, "xgrmk.wx"},
    {"4 bits, small header", 4, true, false, "kwrgm."},
};

}  // namespace

TEST(Texture, MagentaShowsTheBackgroundInEveryFileFormat)
{
    TemporaryFolder folder;
    // At (10, -1) the top picture row falls above the screen and only the first 10 columns fit, so
    // "rrrrggggkk" lands on screen row 0. The second clip starts at column 5 and is 20 wide, past
    // the right edge, so the buffer's own edge must limit the drawing as well.
    const struct {
        const char* what;
        int x, y;
        int clipX, clipY, clipWidth, clipHeight;
        std::vector<std::string> expected;
    } placements[] = {
        {"whole", 2, 1, 0, 0, 20, 5,
         {"--------------------",
          "----rg--kw--mm--r---",
          "--rrrrggggkkkkwwww--",
          "---k-k-k-k-m-m-m-m--",
          "--------------------"}},
        {"cut by the clip", 2, 1, 5, 2, 20, 5,
         {"--------------------",
          "--------------------",
          "-----rggggkkkkwwww--",
          "-----k-k-k-m-m-m-m--",
          "--------------------"}},
        {"off the top and right", 10, -1, 0, 0, 20, 5,
         {"----------rrrrggggkk",
          "-----------k-k-k-k-m",
          "--------------------",
          "--------------------",
          "--------------------"}},
        {"wholly outside the clip", 2, 1, 0, 0, 2, 5,
         {"--------------------",
          "--------------------",
          "--------------------",
          "--------------------",
          "--------------------"}},
    };
    for (const auto& format : kFormats) {
        const std::string path = WriteFile(folder, "picture.bmp", BitmapFile(format, kPicture));
        Texture texture;
        texture.Initialise(path.c_str());
        EXPECT_EQ(texture.m_width, 16) << format.what;
        EXPECT_EQ(texture.m_height, 3) << format.what;
        for (const auto& placement : placements) {
            // The clip is set after the fill, so that it limits the texture and not the
            // background.
            ClearScreen(20, 5);
            g_backBuffer.SetClipRect(placement.clipX, placement.clipY, placement.clipWidth, placement.clipHeight);
            texture.Draw(placement.x, placement.y);
            EXPECT_EQ(Screen(), placement.expected) << format.what << ", " << placement.what;
        }
    }
}

TEST(Texture, SixteenSquareWithMagentaCornersKeepsTheBackgroundAtTheCorners)
{
    TemporaryFolder folder;
    std::vector<std::string> picture(16, std::string(16, 'g'));
    picture[0][0] = picture[0][15] = picture[15][0] = picture[15][15] = '.';
    const std::string path = WriteFile(folder, "square.bmp", BitmapFile(kFormats[0], picture));
    Texture texture;
    texture.Initialise(path.c_str());

    ClearScreen(18, 18);
    texture.Draw(1, 1);
    // Drawn at (1, 1) on an 18 x 18 screen, the square leaves a border of one pixel, which would
    // show any spill. Its corners lie at rows and columns 1 and 16.
    std::vector<std::string> expected(18, std::string(18, '-'));
    for (int y = 1; y <= 16; ++y) {
        expected[static_cast<size_t>(y)].replace(1, 16, std::string(16, 'g'));
    }
    expected[1][1] = expected[1][16] = expected[16][1] = expected[16][16] = '-';
    EXPECT_EQ(Screen(), expected);
}

TEST(Bitmap, RowZeroIsTheBottomRowOfABottomUpFile)
{
    TemporaryFolder folder;
    std::vector<std::string> picture(2, std::string(16, 'k'));
    // The two left pixels differ, so a loader that flipped the rows would swap 'r' and 'w'.
    picture[0][0] = 'r';  // top left
    picture[1][0] = 'w';  // bottom left
    const std::string path = WriteFile(folder, "rows.bmp", BitmapFile(kFormats[0], picture));

    BitmapRGBA bitmap;
    ASSERT_TRUE(bitmap.Load(path.c_str()));
    EXPECT_EQ(bitmap.m_width, 16);
    EXPECT_EQ(bitmap.m_height, 2);
    const Colour bottomLeft = bitmap.Line(0)[0];
    const Colour topLeft = bitmap.Line(1)[0];
    EXPECT_EQ(PixelValue(bottomLeft), PixelValue(kColours.at('w')));
    EXPECT_EQ(PixelValue(topLeft), PixelValue(kColours.at('r')));
    EXPECT_EQ(bottomLeft.a, 255);
}

// A header claiming more than the file holds is refused before anything is allocated or read.
TEST(Bitmap, AFileShorterThanItsHeaderClaimsIsRefused)
{
    TemporaryFolder folder;
    const std::string whole = BitmapFile(kFormats[0], std::vector<std::string>(2, std::string(16, 'r')));
    // Takes the bytes by value, so `whole` stays intact for the later rows, and overwrites four of
    // them in little-endian order.
    const auto patched = [](std::string bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
        return bytes;
    };
    // Positions in the file: the pixel offset at 10, the width at 18, the height at 22, and the
    // end of both headers at 54. The patched widths, 65536 and 0x7FFFFFF0, are multiples of 16, so
    // the rule about widths is not what refuses them.
    constexpr size_t kOffset = 10, kWidth = 18, kHeight = 22, kHeaders = 54;
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"65536 x 65536 in 54 bytes",
         patched(patched(whole.substr(0, kHeaders), kWidth, 65536), kHeight, 65536)},
        {"a height of INT_MIN", patched(whole, kHeight, 0x80000000u)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"a palette of four thousand million entries", patched(whole, kOffset, 0xFFFFFFF0u)},
        // Found by the reader's fuzz target: the pixel bytes claimed overflowed 64 bits.
        {"2147483632 x 2147483647 pixels",
         patched(patched(whole, kWidth, 0x7FFFFFF0u), kHeight, 0x7FFFFFFFu)},
    };
    for (const auto& row : rows) {
        const std::string path = WriteFile(folder, "claims.bmp", row.bytes);
        BitmapRGBA bitmap;
        EXPECT_FALSE(bitmap.Load(path.c_str())) << row.what;
        EXPECT_EQ(bitmap.m_width, -1) << row.what;
    }
    BitmapRGBA bitmap;
    // The unpatched file loads, which shows that the refusals above come from the changed claims.
    EXPECT_TRUE(bitmap.Load(WriteFile(folder, "whole.bmp", whole).c_str()));
}

TEST(Bitmap, FileReaderIsLittleEndianAndMarksTheEnd)
{
    TemporaryFolder folder;
    const std::string path = WriteFile(folder, "values.v2.bmp", std::string("\x01\x02\x03\x04\x05\x06\xFF\x07", 8));

    BinaryFileReader reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetFileType(), "bmp");
    EXPECT_EQ(reader.ReadU16(), 0x0201u);
    EXPECT_EQ(reader.ReadU32(), 0x06050403u);
    // The byte 0xFF comes back as 255, while ReadU8 keeps -1 for the end of the file. Reading the
    // last byte does not set m_eof; only the attempt to read beyond it does.
    EXPECT_EQ(reader.ReadS8(), 255);
    EXPECT_FALSE(reader.m_eof);
    EXPECT_EQ(reader.Tell(), 7);
    EXPECT_EQ(reader.ReadU8(), 7);
    EXPECT_FALSE(reader.m_eof);
    EXPECT_EQ(reader.ReadU8(), -1);
    EXPECT_TRUE(reader.m_eof);

    // Seeking back clears the end mark. From position 6 only FF 07 remain, so the two missing high
    // bytes count as 0 and the value is 0x000007FF.
    ASSERT_TRUE(reader.Seek(6, SEEK_SET));
    EXPECT_FALSE(reader.m_eof);
    EXPECT_EQ(reader.ReadU32(), 0x07FFu) << "bytes past the end read as 0";
    EXPECT_TRUE(reader.m_eof);

    // The type is what follows the last dot, and it comes from the name alone: the test creates
    // none of these files.
    const struct {
        const char* name;
        const char* type;
    } names[] = {{"archive.tar.gz", "gz"}, {"plain", ""}, {"dot.", ""}};
    for (const auto& row : names) {
        EXPECT_EQ(BinaryFileReader(row.name).GetFileType(), row.type) << row.name;
    }
    EXPECT_FALSE(BinaryFileReader((folder.Path() + "/absent").c_str()).IsOpen());
}

TEST(Bitmap, WidthNotAMultipleOfSixteenIsFatal)
{
    TemporaryFolder folder;
    const std::string path =
        WriteFile(folder, "wide.bmp", BitmapFile(kFormats[0], std::vector<std::string>(2, std::string(20, 'r'))));
    // Direct initialisation and loading must both raise the assertion, and just once, since the
    // expected list holds a single text. A width of 20 lies between the multiples 16 and 32.
    const struct {
        const char* what;
        std::function<void()> action;
    } rows[] = {
        {"initialise", [] { BitmapRGBA bitmap; bitmap.Initialise(20, 4); }},
        {"load", [&path] { BitmapRGBA bitmap; bitmap.Load(path.c_str()); }},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AssertionsDuring(row.action),
                  std::vector<std::string>{"Bitmap width is not a multiple of 16\nDo you want to quit?"})
            << row.what;
    }
}

TEST(Texture, MissingFileIsFatalAndDrawsNothing)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/absent.bmp";
    Texture texture;
    EXPECT_EQ(AssertionsDuring([&] { texture.Initialise(path.c_str()); }),
              std::vector<std::string>{"Texture::Initialise: Couldn't load bitmap '" + path +
                                       "'\nDo you want to quit?"});
    // Drawing after the failed load must be harmless and leave the background as it was.
    ClearScreen(4, 4);
    texture.Draw(0, 0);
    EXPECT_EQ(Screen(), std::vector<std::string>(4, "----"));
}

TEST(Texture, ResourceManagerBuildsEachTextureOnce)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() + "/data/icons");
    WriteFile(folder, "data/icons/mark.bmp", BitmapFile(kFormats[0], kPicture));

    ResourceManager resources((folder.Path() + "/data").c_str());
    Texture* texture = resources.GetTexture("data/icons/mark.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_width, 16);
    // The name differs only in case, yet the same pointer has to come back. The object is thus
    // shared between callers, and the test does not delete it.
    EXPECT_EQ(resources.GetTexture("DATA/Icons/Mark.BMP"), texture);
}

TEST(Texture, ShippedIconsAreSixteenSquareWithTransparentCorners)
{
    // This file is tests/unit/platform/texture_test.cpp.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    for (const char* name : {"close_16x16.bmp", "bookmark.bmp", "breakpoint.bmp", "yellow_arrow.bmp"}) {
        const std::string path = (root / "data" / "icons" / name).string();
        Texture texture;
        // An empty list means that no assertion box appeared, so the icon was found and its width
        // accepted.
        EXPECT_TRUE(AssertionsDuring([&] { texture.Initialise(path.c_str()); }).empty()) << name;
        EXPECT_EQ(texture.m_width, 16) << name;
        EXPECT_EQ(texture.m_height, 16) << name;

        ClearScreen(16, 16);
        texture.Draw(0, 0);
        const std::vector<std::string> screen = Screen();
        // Checks the bottom right corner; the next line makes sure that the icon painted
        // something, since a texture that drew nothing would pass this check too.
        EXPECT_EQ(screen[15][15], '-') << name;
        EXPECT_NE(screen, std::vector<std::string>(16, std::string(16, '-'))) << name;
    }
}
