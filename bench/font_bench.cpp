// One frame of a full document view: a 1920x1080 back buffer filled with 80 lines of 200
// characters in the fixed-width document font, the text colour changing with every token, as
// the view draws highlighted text. Beside it, the same frame drawn by asking FreeType to render
// every character afresh, the cost the glyph cache saves. Then the frame reaching the screen:
// the back buffer shown in a 1920x1080 window, alone and after drawing; these need a display
// (bench/run-frame-bench.sh starts a virtual one).

#include "platform/back_buffer.h"
#include "platform/font.h"
#include "platform/window_manager.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// These two sizes serve as the pixel count of each fill and, in the hand-written blend, as the row
// stride and clip limits, so the back buffer must have exactly this size before a frame is drawn.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLineCount = 80;
constexpr int kLineLength = 200;
constexpr const char* kFace = "DejaVu Sans Mono";
constexpr int kPoints = 10;

// Tokens() picks an entry with `word % 5`, so the length of this table and that modulus have to
// change together.
constexpr Colour kTokenColours[] = {
    {220, 220, 220, 255}, {86, 156, 214, 255}, {206, 145, 120, 255}, {106, 153, 85, 255}, {181, 206, 168, 255},
};

struct Token {
    int line;
    int column;
    std::string text;
    int colour;
};

// Words, numbers and punctuation cut into tokens, each with the colour of its kind.
const std::vector<Token>& Tokens()
{
    // Built once, on the first call, and kept for the life of the process, so all the benchmarks
    // here draw the same tokens.
    static const std::vector<Token> tokens = [] {
        const char* words[] = {"return", "m_charWidth", "(", "const", "char*", "text", ")", "{", "}", "0x7F",
                               "if", "while", "DrawTextN", ";", "=", "+=", "\"quoted\"", "// note", "int", "42"};
        std::vector<Token> result;
        // A fixed seed gives the same token sequence on each run, which keeps timings comparable.
        unsigned seed = 12345;
        for (int line = 0; line < kLineCount; ++line) {
            int column = 0;
            while (column < kLineLength) {
                // Unsigned arithmetic wraps modulo 2^32, as the generator needs. The index comes
                // from the upper half because the low bits of such a generator repeat quickly. The
                // first step gives 3554416254; shifted by 16 that is 54236, and modulo 20 it is
                // 16, so the frame starts with the quoted word in colour 1.
                seed = seed * 1103515245u + 12345u;
                const int word = static_cast<int>((seed >> 16) % (sizeof(words) / sizeof(words[0])));
                std::string text = std::string(words[word]) + " ";
                // The last token is cut so that the line ends exactly at kLineLength: at column
                // 195 the seven characters of "return " become the five of "retur". The trailing
                // space added above also keeps the text from being empty, so the column moves
                // forward on each pass.
                text.resize(std::min<size_t>(text.size(), static_cast<size_t>(kLineLength - column)));
                result.push_back({line, column, text, word % 5});
                column += static_cast<int>(text.size());
            }
        }
        return result;
    }();
    return tokens;
}

void DrawFrame(Font& font)
{
    // One hold spans all the tokens of the frame, and has to be paired with the release after the
    // loop.
    font.HoldSelection();
    for (const Token& token : Tokens()) {
        // DrawTextN takes no colour, so the colour must be set before the call for each token.
        SetTextColour(kTokenColours[token.colour]);
        // Columns and lines become pixels through the size of the character cell: with a cell 8
        // wide, column 25 starts at x = 200.
        font.DrawTextN(static_cast<float>(token.column * font.m_charWidth),
                       static_cast<float>(token.line * font.m_charHeight), token.text.data(),
                       static_cast<int>(token.text.size()));
    }
    font.ReleaseSelection();
}

// Sizes the back buffer directly instead of opening a window, so it runs without a display. The
// font is set up before the loop; the timed part is the fill and the drawing.
void GlyphCacheFrame(benchmark::State& state)
{
    g_backBuffer.Resize(kWidth, kHeight);
    Font font;
    font.Initialise(kFace, kPoints, true);
    for (auto _ : state) {
        // Glyph edges are blended with what is already in the buffer, so the background has to be
        // restored before each frame; otherwise the text would be blended over the previous frame.
        std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + kWidth * kHeight, 0x1E1E1Eu);
        DrawFrame(font);
        benchmark::DoNotOptimize(g_backBuffer.Pixels());
    }
}

// The peer: the same face at the same size, each character loaded and rendered by FreeType as
// it is drawn, then blended the same way.
void RenderEachCharacterFrame(benchmark::State& state)
{
    g_backBuffer.Resize(kWidth, kHeight);
    // This font draws nothing here. It supplies m_charWidth and m_charHeight, so that the
    // characters land on the same grid as in the cached frame.
    Font font;
    font.Initialise(kFace, kPoints, true);

    // Fontconfig needs the substitutions applied to the parsed name before it is asked for the
    // best match, so the order of these calls matters.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(kFace)), &FcPatternDestroy);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    // The string returned belongs to `match`, so that pattern must stay alive until the face has
    // been opened.
    FcChar8* file = nullptr;
    FcPatternGetString(match.get(), FC_FILE, 0, &file);
    FT_Library rawLibrary = nullptr;
    FT_Init_FreeType(&rawLibrary);
    // Declared before the face so that it is destroyed after it: FreeType frees any faces still
    // open along with their library, and the face must be released first.
    const std::unique_ptr<std::remove_pointer_t<FT_Library>, decltype(&FT_Done_FreeType)> library(
        rawLibrary, &FT_Done_FreeType);
    FT_Face rawFace = nullptr;
    FT_New_Face(library.get(), reinterpret_cast<const char*>(file), 0, &rawFace);
    const std::unique_ptr<std::remove_pointer_t<FT_Face>, decltype(&FT_Done_Face)> ownedFace(rawFace, &FT_Done_Face);
    const FT_Face face = ownedFace.get();
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(PointsToPixels(kPoints)));
    // Scaling the ascender from font units gives 26.6 fixed point, 64 units to a pixel; adding 32
    // before the shift rounds to the nearest pixel. A scaled value of 594 gives 626 >> 6 = 9, and
    // 608 gives 640 >> 6 = 10.
    const int ascent = static_cast<int>((FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) >> 6);

    for (auto _ : state) {
        uint32_t* pixels = g_backBuffer.Pixels();
        std::fill(pixels, pixels + kWidth * kHeight, 0x1E1E1Eu);
        for (const Token& token : Tokens()) {
            const Colour colour = kTokenColours[token.colour];
            int penX = token.column * font.m_charWidth;
            const int top = token.line * font.m_charHeight;
            for (const char c : token.text) {
                // Each load overwrites the face's single glyph slot, so the bitmap below is valid
                // only until the next character. The cast keeps characters above 127 from becoming
                // negative codes.
                FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER);
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                const int left = penX + face->glyph->bitmap_left;
                // bitmap_top counts upwards from the baseline, which lies `ascent` pixels below
                // the top of the line. With top 32, ascent 15 and bitmap_top 11 the first row goes
                // to y = 36.
                const int glyphTop = top + ascent - face->glyph->bitmap_top;
                for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
                    const int y = glyphTop + row;
                    if (y < 0 || y >= kHeight) {
                        continue;
                    }
                    for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                        const int x = left + column;
                        // The byte is the coverage, from 0 to 255. Rows are `pitch` bytes apart,
                        // which need not equal the width.
                        const uint32_t a = bitmap.buffer[row * bitmap.pitch + column];
                        if (x < 0 || x >= kWidth || a == 0) {
                            continue;
                        }
                        uint32_t& pixel = pixels[y * kWidth + x];
                        // Adding 127 makes the division round to the nearest value. Background 30
                        // and foreground 220 at coverage 128 give (28160 + 3810 + 127) / 255 =
                        // 125; coverage 255 gives exactly the foreground.
                        const auto mix = [a](uint32_t background, uint32_t foreground) {
                            return (foreground * a + background * (255 - a) + 127) / 255;
                        };
                        pixel = (mix((pixel >> 16) & 0xFF, colour.r) << 16) | (mix((pixel >> 8) & 0xFF, colour.g) << 8) |
                                mix(pixel & 0xFF, colour.b);
                    }
                }
                // Advances by the cell width, not by the glyph's own advance, to stay on the grid.
                penX += font.m_charWidth;
            }
        }
        benchmark::DoNotOptimize(pixels);
    }
}

// A window of the frame's size, or null (with the benchmark skipped) without a display.
std::unique_ptr<WindowManager> OpenWindow(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run bench/run-frame-bench.sh");
        return nullptr;
    }
    auto windows = std::make_unique<WindowManager>();
    windows->CreateWin(0, 0, kWidth, kHeight, true);
    windows->PumpMessages();
    // The callers fill kWidth * kHeight pixels of this buffer, so a window of another size must
    // not get through.
    if (g_backBuffer.Width() != kWidth || g_backBuffer.Height() != kHeight) {
        state.SkipWithError("the window did not open at 1920x1080");
        return nullptr;
    }
    return windows;
}

// The frame is drawn once before the loop, so the timed part is showing the buffer and handling
// window messages.
void FlipFrame(benchmark::State& state)
{
    const std::unique_ptr<WindowManager> windows = OpenWindow(state);
    // OpenWindow has already marked the benchmark as skipped, so returning before the loop is
    // enough.
    if (!windows) {
        return;
    }
    Font font;
    font.Initialise(kFace, kPoints, true);
    std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + kWidth * kHeight, 0x1E1E1Eu);
    DrawFrame(font);
    for (auto _ : state) {
        windows->Flip();
        windows->PumpMessages();
    }
}

// Times the whole path of a frame: fill, draw, show and handle messages. The difference from
// FlipFrame is the cost of filling and drawing.
void DrawAndFlipFrame(benchmark::State& state)
{
    const std::unique_ptr<WindowManager> windows = OpenWindow(state);
    if (!windows) {
        return;
    }
    Font font;
    font.Initialise(kFace, kPoints, true);
    for (auto _ : state) {
        std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + kWidth * kHeight, 0x1E1E1Eu);
        DrawFrame(font);
        windows->Flip();
        windows->PumpMessages();
    }
}

}  // namespace

BENCHMARK(GlyphCacheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderEachCharacterFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FlipFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAndFlipFrame)->Unit(benchmark::kMillisecond);
