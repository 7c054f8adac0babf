// Fonts on Linux: fontconfig picks the face file, FreeType renders each glyph once into an
// 8-bit coverage map, and drawing blends the cached coverage into the back buffer.

#include "platform/font.h"

#include "lib/debug_utils.h"
#include "lib/utf8.h"
#include "platform/back_buffer.h"
#include "platform/linux/fallback_faces.h"
#include "platform/windows_1252.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <strings.h>
#include <type_traits>
#include <memory>
#include <vector>

Font g_propFont;
Font g_mainFont;

namespace {

constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr uint32_t kControlBoxPixel = 0xB2B2B2;  // (178, 178, 178)
// Code points below this have their glyphs in a flat table; the rest in pages of
// kGlyphPageSize, made on first use.
constexpr char32_t kFlatGlyphs = 256;
constexpr char32_t kGlyphPageSize = 256;
constexpr char32_t kGlyphPages = (0x10FFFF + 1) / kGlyphPageSize;
constexpr size_t kFaceNameCompareLength = 255;


uint32_t g_textPixel = 0;

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;
using FcConfigHandle = std::unique_ptr<FcConfig, FcConfigDeleter>;
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternDeleter>;

// 26.6 fixed point to whole pixels, rounded to the nearest.
int RoundPixels(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

// One rendered character: coverage 0 to 255 per pixel, placed relative to the pen on the
// baseline.
struct Glyph {
    bool loaded = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    int columns = 1;  // CharColumns of the code point
    std::vector<uint8_t> coverage;
};

using GlyphPage = std::array<Glyph, kGlyphPageSize>;

void FillClipped(int x, int y, int width, int height, uint32_t pixel)
{
    if (!g_backBuffer.ClipRectangle(&x, &y, &width, &height)) {
        return;
    }
    uint32_t* pixels = g_backBuffer.Pixels();
    const size_t stride = static_cast<size_t>(g_backBuffer.Width());
    for (int row = y; row < y + height; ++row) {
        uint32_t* line = pixels + static_cast<size_t>(row) * stride;
        std::fill(line + x, line + x + width, pixel);
    }
}

// A control character is a grey box; an invalid byte of UTF-8 text is a box in the text colour.
void DrawBox(int x, int y, int width, int height, uint32_t pixel)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    FillClipped(x, y, width, 1, pixel);
    FillClipped(x, y + height - 1, width, 1, pixel);
    FillClipped(x, y, 1, height, pixel);
    FillClipped(x + width - 1, y, 1, height, pixel);
}

// Shrinks a glyph rendered from a bitmap strike larger than the font (a colour emoji face) by
// `scale`, averaging the coverage of the source pixels under each target pixel.
void ScaleGlyph(Glyph& glyph, double scale)
{
    const int width = std::max(1, static_cast<int>(glyph.width * scale + 0.5));
    const int rows = std::max(1, static_cast<int>(glyph.rows * scale + 0.5));
    std::vector<uint8_t> scaled(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const int top = row * glyph.rows / rows;
        const int bottom = std::max(top + 1, (row + 1) * glyph.rows / rows);
        for (int column = 0; column < width; ++column) {
            const int left = column * glyph.width / width;
            const int right = std::max(left + 1, (column + 1) * glyph.width / width);
            unsigned total = 0;
            for (int y = top; y < bottom; ++y) {
                const uint8_t* source =
                    glyph.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(glyph.width);
                for (int x = left; x < right; ++x) {
                    total += source[x];
                }
            }
            const auto area = static_cast<unsigned>((bottom - top) * (right - left));
            scaled[static_cast<size_t>(row) * static_cast<size_t>(width) +
                   static_cast<size_t>(column)] = static_cast<uint8_t>(total / area);
        }
    }
    glyph.coverage = std::move(scaled);
    glyph.left = static_cast<int>(glyph.left * scale);
    glyph.top = static_cast<int>(glyph.top * scale + 0.5);
    glyph.width = width;
    glyph.rows = rows;
    glyph.advance = static_cast<int>(glyph.advance * scale + 0.5);
}

// A pixel's three channels in 16-bit fields, 0x00RRGGBB to 0x00RR'00GG'00BB, so that one
// multiplication works on all three without carrying from one into the next.
uint64_t SpreadChannels(uint32_t pixel)
{
    return (static_cast<uint64_t>(pixel & 0xFF0000) << 16) |
           (static_cast<uint64_t>(pixel & 0xFF00) << 8) | (pixel & 0xFF);
}

// Each channel of the spread text colour over the pixel's at coverage/255, rounded to the
// nearest: (f * c + b * (255 - c) + 127) / 255 for all three at once, the division done as
// (x + 1 + x / 256) / 256, which is exact for every x this can be.
uint32_t BlendPixel(uint32_t pixel, uint64_t text, uint32_t coverage)
{
    constexpr uint64_t kFieldLow = 0x00FF00FF00FFULL;
    constexpr uint64_t kHalf = 0x007F007F007FULL;
    constexpr uint64_t kOne = 0x000100010001ULL;
    const uint64_t sum = text * coverage + SpreadChannels(pixel) * (255 - coverage) + kHalf;
    const uint64_t quotient = ((sum + kOne + ((sum >> 8) & kFieldLow)) >> 8) & kFieldLow;
    return static_cast<uint32_t>(((quotient >> 16) & 0xFF0000) | ((quotient >> 8) & 0xFF00) |
                                 (quotient & 0xFF));
}

#if defined(__SSE2__)
// Blends the row four pixels at a time, each channel in a 16-bit lane with BlendPixel's
// arithmetic, so that the result is the same to the bit: coverage 0 keeps the pixel whole and
// any other coverage clears the byte above the channels, as the text colour has it clear.
// Returns how many pixels it did.
int BlendRowFourAtATime(uint32_t* line, const uint8_t* coverage, int width, uint32_t textPixel)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i text = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(textPixel)), zero);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i channelBytes = _mm_set1_epi32(0x00FFFFFF);
    int column = 0;
    for (; column + 4 <= width; column += 4) {
        uint32_t four = 0;
        std::memcpy(&four, coverage + column, sizeof(four));
        if (four == 0) {
            continue;
        }
        __m128i cover = _mm_cvtsi32_si128(static_cast<int>(four));
        cover = _mm_unpacklo_epi8(cover, cover);
        cover = _mm_unpacklo_epi16(cover, cover);  // each pixel's coverage in its four bytes
        const __m128i drawn = _mm_andnot_si128(_mm_cmpeq_epi32(cover, zero), _mm_set1_epi32(-1));
        cover = _mm_or_si128(_mm_and_si128(cover, channelBytes),
                             _mm_andnot_si128(channelBytes, drawn));
        __m128i* const at = reinterpret_cast<__m128i*>(line + column);
        const __m128i pixels = _mm_loadu_si128(at);
        const auto blend = [&](__m128i back, __m128i cov) {
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(text, cov),
                                        _mm_mullo_epi16(back, _mm_sub_epi16(full, cov)));
            sum = _mm_add_epi16(sum, half);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sum, one), _mm_srli_epi16(sum, 8)),
                                  8);
        };
        const __m128i low = blend(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(cover, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(cover, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    return column;
}
#else
int BlendRowFourAtATime(uint32_t*, const uint8_t*, int, uint32_t)
{
    return 0;
}
#endif

void BlendGlyph(const Glyph& glyph, int glyphX, int glyphY)
{
    int x = glyphX;
    int y = glyphY;
    int width = glyph.width;
    int height = glyph.rows;
    if (!g_backBuffer.ClipRectangle(&x, &y, &width, &height)) {
        return;
    }
    uint32_t* pixels = g_backBuffer.Pixels();
    const size_t stride = static_cast<size_t>(g_backBuffer.Width());
    const uint32_t textPixel = g_textPixel;
    const uint64_t text = SpreadChannels(textPixel);
    for (int row = y; row < y + height; ++row) {
        uint32_t* line = pixels + static_cast<size_t>(row) * stride + x;
        const uint8_t* source = glyph.coverage.data() +
                                static_cast<size_t>(row - glyphY) * static_cast<size_t>(glyph.width) +
                                static_cast<size_t>(x - glyphX);
        int column = BlendRowFourAtATime(line, source, width, textPixel);
        for (; column < width; ++column) {
            const uint32_t coverage = source[column];
            if (coverage == 0) {
                continue;
            }
            line[column] = coverage == 255 ? textPixel : BlendPixel(line[column], text, coverage);
        }
    }
}

}  // namespace

struct Font::Face {
    // The library outlives the faces it opened: members are destroyed in reverse order.
    LibraryHandle library;
    FaceHandle face;
    std::unique_ptr<FallbackFaces> fallbacks;
    int pixelSize = 0;
    int ascent = 0;
    // Glyphs by code point: the first 256 in a flat table, the rest in pages (which stay put, so
    // a glyph found once can be held while others are added). Past U+10FFFF: U+FFFD's.
    std::array<Glyph, kFlatGlyphs> flatGlyphs;
    std::array<std::unique_ptr<GlyphPage>, kGlyphPages> pages;

    const Glyph& GetGlyph(char32_t codePoint)
    {
        if (codePoint < kFlatGlyphs) {
            Glyph& glyph = flatGlyphs[codePoint];
            if (!glyph.loaded) {
                Load(glyph, codePoint);
            }
            return glyph;
        }
        if (codePoint > 0x10FFFF) {
            codePoint = 0xFFFD;
        }
        std::unique_ptr<GlyphPage>& page = pages[codePoint / kGlyphPageSize];
        if (!page) {
            page = std::make_unique<GlyphPage>();
        }
        Glyph& glyph = (*page)[codePoint % kGlyphPageSize];
        if (!glyph.loaded) {
            Load(glyph, codePoint);
        }
        return glyph;
    }

    // Renders from the font's own face, or from the first fallback face that has the character,
    // or as the own face's missing-character shape.
    void Load(Glyph& glyph, char32_t codePoint)
    {
        glyph.loaded = true;
        glyph.columns = CharColumns(codePoint);
        FT_Face source = face.get();
        FT_UInt index = FT_Get_Char_Index(source, codePoint);
        if (index == 0 && fallbacks) {
            if (const FT_Face other = fallbacks->FaceFor(codePoint)) {
                source = other;
                index = FT_Get_Char_Index(other, codePoint);
            }
        }
        if (FT_Load_Glyph(source, index, FT_LOAD_RENDER) != 0) {
            return;
        }
        const FT_GlyphSlot slot = source->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = RoundPixels(slot->advance.x);
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return;
        }
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        for (int row = 0; row < glyph.rows; ++row) {
            std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * bitmap.width,
                        bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
        }
        const int strike = source->size ? source->size->metrics.y_ppem : 0;
        if (!FT_IS_SCALABLE(source) && strike > pixelSize && glyph.width > 0 && glyph.rows > 0) {
            ScaleGlyph(glyph, static_cast<double>(pixelSize) / strike);
        }
    }
};

Font::Font() = default;
Font::~Font() = default;

int PointsToPixels(int points)
{
    // Rounded half away from zero, as the measurements in the settings have always been.
    const long long scaled = static_cast<long long>(points) * kDotsPerInch;
    const long long half = kPointsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kPointsPerInch
                                        : (scaled - half) / kPointsPerInch);
}

void SetTextColour(Colour colour)
{
    g_textPixel = (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
                  colour.b;
}

void Font::Initialise(const char* faceName, int pointSize, bool fixed)
{
    m_font = std::make_unique<Face>();

    FcConfigHandle config(FcInitLoadConfigAndFonts());
    FcPatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, PointsToPixels(pointSize));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    if (fixed) {
        FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPatternHandle match(FcFontMatch(config.get(), pattern.get(), &result));

    FcChar8* file = nullptr;
    int index = 0;
    bool opened = match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch;
    if (opened) {
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        FT_Library library = nullptr;
        opened = FT_Init_FreeType(&library) == 0;
        m_font->library.reset(library);
    }
    if (opened) {
        FT_Face face = nullptr;
        opened = FT_New_Face(m_font->library.get(), reinterpret_cast<const char*>(file), index, &face) == 0;
        m_font->face.reset(face);
    }
    opened = opened && FT_Set_Pixel_Sizes(m_font->face.get(), 0, static_cast<FT_UInt>(PointsToPixels(pointSize))) == 0;
    ReleaseAssert(opened, "Couldn't find Windows font '%s'", faceName);
    if (!opened) {
        m_font->face.reset();
        return;
    }

    const FT_Face face = m_font->face.get();
    const FT_Size_Metrics& size = face->size->metrics;
    int descent = 0;
    if (FT_IS_SCALABLE(face)) {
        m_font->ascent = RoundPixels(FT_MulFix(face->ascender, size.y_scale));
        descent = RoundPixels(-FT_MulFix(face->descender, size.y_scale));
    } else {
        m_font->ascent = RoundPixels(size.ascender);
        descent = RoundPixels(-size.descender);
    }
    m_charHeight = m_font->ascent + descent;

    m_fixedWidth = FT_IS_FIXED_WIDTH(face);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!m_fixedWidth && FT_IS_SCALABLE(face) && os2 != nullptr && os2->xAvgCharWidth > 0) {
        m_charWidth = RoundPixels(FT_MulFix(os2->xAvgCharWidth, size.x_scale));
    } else {
        // Every glyph of a fixed-width face is as wide as this one.
        m_charWidth = m_font->GetGlyph('x').advance;
    }

    FcChar8* family = nullptr;
    const char* chosen = "";
    bool sameFamily = false;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const char* name = reinterpret_cast<const char*>(family);
        if (i == 0) {
            chosen = name;
        }
        sameFamily = sameFamily || strncasecmp(name, faceName, kFaceNameCompareLength) == 0;
    }
    ReleaseWarning(sameFamily, "Attempt to load font '%s' failed.\n'%s' will be used instead.",
                   faceName, chosen);

    m_font->pixelSize = PointsToPixels(pointSize);
    m_font->fallbacks = std::make_unique<FallbackFaces>(m_font->library.get(), config.release(),
                                                        pattern.release(), m_font->pixelSize);
}

void Font::Select()
{
    // Each font draws with its own face and every glyph is blended onto what is already there,
    // so the back buffer holds no font or background mode to change.
}

void Font::HoldSelection()
{
    Select();
    m_keepSelected = true;
}

void Font::ReleaseSelection()
{
    m_keepSelected = false;
}

int Font::DrawOrMeasure(int x, int y, const char* text, int count, bool nulIsControl, bool draw,
                        TextEncoding encoding)
{
    if (!m_keepSelected) {
        Select();
    }
    const bool hasFace = m_font && m_font->face;
    const bool utf8 = encoding == TextEncoding::Utf8;
    int width = 0;
    // The cell of the last character drawn, which a combining mark is centred over.
    int lastStart = 0;
    int lastWidth = m_charWidth;
    int i = 0;
    while (i < count) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0 && !nulIsControl) {
            break;
        }
        if (byte < 32) {
            if (draw) {
                DrawBox(x + width + 1, y + 1, m_charWidth - 2, m_charHeight - 2, kControlBoxPixel);
            }
            lastStart = width;
            lastWidth = m_charWidth;
            width += m_charWidth;
            ++i;
            continue;
        }
        if (byte < 128 || !utf8) {
            // A run of single-byte characters: ASCII, or any byte of Windows-1252 text.
            for (; i < count; ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                if (c < 32 || (c >= 128 && utf8)) {
                    break;
                }
                if (!hasFace) {
                    continue;
                }
                const Glyph& glyph = m_font->GetGlyph(c < 128 ? c : CharacterOfByte(c));
                if (draw) {
                    BlendGlyph(glyph, x + width + glyph.left, y + m_font->ascent - glyph.top);
                }
                lastStart = width;
                lastWidth = m_fixedWidth ? m_charWidth : glyph.advance;
                width += lastWidth;
            }
            continue;
        }
        const Utf8Char character = DecodeUtf8(text + i, static_cast<size_t>(count - i));
        i += character.length;
        const char32_t codePoint = character.codePoint;
        if (!character.valid || (codePoint >= 0x80 && codePoint < 0xA0)) {
            // An invalid byte stands out in the text colour; a C1 control is grey like the others.
            if (draw) {
                DrawBox(x + width + 1, y + 1, m_charWidth - 2, m_charHeight - 2,
                        character.valid ? kControlBoxPixel : g_textPixel);
            }
            lastStart = width;
            lastWidth = m_charWidth;
            width += m_charWidth;
            continue;
        }
        if (!hasFace) {
            continue;
        }
        const Glyph& glyph = m_font->GetGlyph(codePoint);
        const int columns = glyph.columns;
        if (columns == 0) {
            if (draw) {
                BlendGlyph(glyph, x + lastStart + (lastWidth - glyph.width) / 2,
                           y + m_font->ascent - glyph.top);
            }
            continue;
        }
        // In a fixed-width font a character takes whole cells and a glyph from another face is
        // centred in them.
        const int cells = m_fixedWidth ? columns * m_charWidth : glyph.advance;
        const int offset = m_fixedWidth ? (cells - glyph.advance) / 2 : 0;
        if (draw) {
            BlendGlyph(glyph, x + width + offset + glyph.left, y + m_font->ascent - glyph.top);
        }
        lastStart = width;
        lastWidth = cells;
        width += cells;
    }
    return width;
}

int Font::DrawText(float x, float y, const char* text, int maxChars, TextEncoding encoding)
{
    return DrawOrMeasure(static_cast<int>(x), static_cast<int>(y), text, maxChars, false, true,
                         encoding);
}

int Font::DrawTextN(float x, float y, const char* text, int count, TextEncoding encoding)
{
    return DrawOrMeasure(static_cast<int>(x), static_cast<int>(y), text, count, true, true,
                         encoding);
}

int Font::GetTextWidth(const char* text, int maxChars, TextEncoding encoding)
{
    const int length = maxChars > 0 ? static_cast<int>(strnlen(text, static_cast<size_t>(maxChars))) : 0;
    const auto isHigh = [](char c) { return (c & 0x80) != 0; };
    if (m_fixedWidth &&
        (encoding == TextEncoding::Windows1252 || std::none_of(text, text + length, isHigh))) {
        return length * m_charWidth;
    }
    return DrawOrMeasure(0, 0, text, length, false, false, encoding);
}

namespace {

constexpr int kFormattedDrawLimit = 9999;
constexpr int kFormattedMeasureLimit = 999999;

// Draws the formatted text with its left edge at x, its right edge (shift 1) or its centre
// (shift 1/2) there.
SCRIVLET_PRINTF_FORMAT(5, 0)
int DrawFormatted(Font& font, float x, float y, int shiftDivisor, const char* format,
                  va_list arguments)
{
    char text[512];
    vsnprintf(text, sizeof(text), format, arguments);
    if (shiftDivisor > 0) {
        x -= static_cast<float>(font.GetTextWidth(text, kFormattedMeasureLimit) / shiftDivisor);
    }
    return font.DrawText(x, y, text, kFormattedDrawLimit);
}

}  // namespace

int DrawTextLeft(Font& font, float x, float y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = DrawFormatted(font, x, y, 0, format, arguments);
    va_end(arguments);
    return result;
}

int DrawTextRight(Font& font, float x, float y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = DrawFormatted(font, x, y, 1, format, arguments);
    va_end(arguments);
    return result;
}

int DrawTextCentre(Font& font, float x, float y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = DrawFormatted(font, x, y, 2, format, arguments);
    va_end(arguments);
    return result;
}
