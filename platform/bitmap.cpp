#include "platform/bitmap.h"

#include "lib/debug_utils.h"
#include "system/binary_file_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// Missing bytes at the end of a short file read as 0.
uint8_t NextByte(BinaryFileReader& reader)
{
    const int byte = reader.ReadU8();
    return static_cast<uint8_t>(byte < 0 ? 0 : byte);
}

// The bytes from the reader's place to the end of the file, or -1 when it cannot tell.
int64_t BytesLeft(BinaryFileReader& reader)
{
    const long here = reader.Tell();
    if (here < 0 || !reader.Seek(0, SEEK_END)) {
        return -1;
    }
    const long end = reader.Tell();
    return reader.Seek(here, SEEK_SET) && end >= here ? end - here : -1;
}

// The bytes one stored row takes: 4 and 8 bits a pixel need no padding at the widths the
// loader takes (multiples of 16), 24 bits are padded to a multiple of 4.
int64_t RowBytes(int64_t width, unsigned bitsPerPixel)
{
    if (bitsPerPixel == 4) {
        return (width + 1) / 2;
    }
    if (bitsPerPixel == 8) {
        return width;
    }
    return (3 * width + 3) / 4 * 4;
}

}  // namespace

void BitmapRGBA::Initialise(int width, int height)
{
    ReleaseAssert(width % 16 == 0, "Bitmap width is not a multiple of 16");
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Colour{});
    m_lines.resize(static_cast<size_t>(height));
    // The row pointers point into m_pixels, so they are set again after assign, which may move the
    // pixels.
    for (size_t row = 0; row < m_lines.size(); ++row) {
        m_lines[row] = m_pixels.data() + row * static_cast<size_t>(width);
    }
}

bool BitmapRGBA::Load(const char* filename)
{
    BinaryFileReader reader(filename);
    if (!reader.IsOpen()) {
        return false;
    }

    // File header: type, size and two reserved values go unchecked; the pixel-data offset tells
    // how long the palette is.
    reader.ReadU16();
    reader.ReadU32();
    reader.ReadU16();
    reader.ReadU16();
    const long dataOffset = reader.ReadU32();

    int width = 0;
    int height = 0;
    unsigned bitsPerPixel = 0;
    unsigned compression = 0;
    long paletteSize = 0;
    int paletteEntryBytes = 0;
    const unsigned headerSize = reader.ReadU32();
    if (headerSize == 40) {
        width = static_cast<int>(reader.ReadU32());
        height = static_cast<int>(reader.ReadU32());
        reader.ReadU16();
        bitsPerPixel = reader.ReadU16();
        compression = reader.ReadU32();
        for (int ignored = 0; ignored < 5; ++ignored) {
            reader.ReadU32();
        }
        paletteSize = (dataOffset - 54) / 4;
        paletteEntryBytes = 4;
    } else if (headerSize == 12) {
        width = static_cast<int>(reader.ReadU16());
        height = static_cast<int>(reader.ReadU16());
        reader.ReadU16();
        bitsPerPixel = reader.ReadU16();
        paletteSize = (dataOffset - 26) / 3;
        paletteEntryBytes = 3;
    } else {
        return false;
    }
    if (compression != 0 || (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) ||
        width <= 0 || height == 0) {
        return false;
    }

    // A file claiming more palette or pixels than it holds is not a bitmap: a 54-byte file
    // must not make the loader allocate 65536 x 65536 pixels.
    const int64_t fileBytes = BytesLeft(reader);
    const int64_t rows = std::abs(static_cast<int64_t>(height));
    const int64_t paletteBytes = std::max<long>(paletteSize, 0) * int64_t{paletteEntryBytes};
    if (fileBytes < 0 || paletteBytes > fileBytes ||
        rows > (fileBytes - paletteBytes) / RowBytes(width, bitsPerPixel)) {
        return false;
    }

    // Entries past the 256th are read past; indices into unset entries give black.
    std::array<Colour, 256> palette;
    palette.fill(Colour{0, 0, 0, 255});
    for (long entry = 0; entry < paletteSize; ++entry) {
        const uint8_t blue = NextByte(reader);
        const uint8_t green = NextByte(reader);
        const uint8_t red = NextByte(reader);
        if (paletteEntryBytes == 4) {
            NextByte(reader);
        }
        if (entry < static_cast<long>(palette.size())) {
            palette[static_cast<size_t>(entry)] = Colour{red, green, blue, 255};
        }
    }

    // A negative height marks a file stored top row first; its rows are turned round so that
    // row 0 is still the bottom row.
    const bool topDown = height < 0;
    Initialise(width, static_cast<int>(rows));
    for (int stored = 0; stored < m_height; ++stored) {
        Colour* line = Line(topDown ? m_height - 1 - stored : stored);
        if (bitsPerPixel == 4) {
            for (int x = 0; x < m_width; x += 2) {
                const uint8_t pair = NextByte(reader);
                line[x] = palette[pair >> 4];
                if (x + 1 < m_width) {
                    line[x + 1] = palette[pair & 0x0F];
                }
            }
        } else if (bitsPerPixel == 8) {
            for (int x = 0; x < m_width; ++x) {
                line[x] = palette[NextByte(reader)];
            }
        } else {
            for (int x = 0; x < m_width; ++x) {
                const uint8_t blue = NextByte(reader);
                const uint8_t green = NextByte(reader);
                const uint8_t red = NextByte(reader);
                line[x] = Colour{red, green, blue, 255};
            }
            for (int padding = (4 - (3 * m_width) % 4) % 4; padding > 0; --padding) {
                NextByte(reader);
            }
        }
    }
    return true;
}
