#pragma once

#include "lib/debug_utils.h"
#include "platform/colour.h"

#include <memory>

// How the bytes of a text stand for characters: UTF-8 (interface text and most files) or one
// byte per character in Windows-1252.
enum class TextEncoding { Utf8, Windows1252 };

// A screen font that draws text into the back buffer, clipped to its clip rectangle. Bytes 1 to
// 31 are drawn as grey boxes one character wide. In UTF-8 text each character is drawn from the
// font's face, or from an installed face that has it when the font's own lacks it; a byte that
// is not valid UTF-8 is a box in the text colour one character wide; in a fixed-width font an
// East Asian wide character takes two cells and a combining mark none (it is drawn over the
// character before). In Windows-1252 text every byte is one printable character. Text is
// measured without drawing it, and a fixed-width font measures as columns x m_charWidth.
class Font
{
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Finds the installed face closest to faceName at pointSize points (96 pixels to the inch);
    // fixed asks for a fixed-pitch face. A face other than the one named is used with a warning;
    // when none can be opened at all, the fatal assertion.
    void Initialise(const char* faceName, int pointSize, bool fixed);

    // Makes this the back buffer's current font. Each font draws with its own face whatever is
    // selected, so this only marks the start of a run of drawing.
    void Select();
    // Selects the font and sets m_keepSelected until ReleaseSelection.
    void HoldSelection();
    void ReleaseSelection();

    // Draws at most maxChars bytes of text, stopping at a NUL, with the top-left corner at
    // (x, y) (truncated to whole pixels) in the current text colour. Returns the width drawn.
    int DrawText(float x, float y, const char* text, int maxChars,
                 TextEncoding encoding = TextEncoding::Utf8);
    // Draws exactly count bytes; a NUL is drawn as a control byte.
    int DrawTextN(float x, float y, const char* text, int count,
                  TextEncoding encoding = TextEncoding::Utf8);
    // The width DrawText would return for the same arguments.
    int GetTextWidth(const char* text, int maxChars, TextEncoding encoding = TextEncoding::Utf8);

private:
    struct Face;

public:
    // The face, its metrics and its glyph cache.
    std::unique_ptr<Face> m_font;
    bool m_keepSelected = false;
    // Every character is m_charWidth wide (read from the face, not from the fixed argument).
    bool m_fixedWidth = false;
    // Average character width in pixels.
    int m_charWidth = 0;
    // Character cell height in pixels: the line height of whatever uses the font.
    int m_charHeight = 0;

private:
    int DrawOrMeasure(int x, int y, const char* text, int count, bool nulIsControl, bool draw,
                      TextEncoding encoding);
};

// The user-interface font and the document font.
extern Font g_propFont;
extern Font g_mainFont;

// Colour of all text drawn afterwards, with any font.
void SetTextColour(Colour colour);

// A size in points as pixels at 96 dots per inch, rounded to the nearest pixel.
int PointsToPixels(int points);

// Format their arguments as printf does into at most 511 characters and draw the result with
// the left edge, right edge or centre at x. Each returns the width drawn.
int DrawTextLeft(Font& font, float x, float y, const char* format, ...) SCRIVLET_PRINTF_FORMAT(4, 5);
int DrawTextRight(Font& font, float x, float y, const char* format, ...) SCRIVLET_PRINTF_FORMAT(4, 5);
int DrawTextCentre(Font& font, float x, float y, const char* format, ...) SCRIVLET_PRINTF_FORMAT(4, 5);
