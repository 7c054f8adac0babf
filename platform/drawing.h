#pragma once

#include "platform/colour.h"

// Immediate-mode primitives: each draws at once into g_backBuffer at client pixel coordinates,
// limited to the buffer's clip rectangle. (x, y) is the top-left corner; alpha is ignored.
// Boxes and lines with no width, height or length draw nothing.

void PutPixel(int x, int y, Colour colour);

// The `length` pixels from (x, y) rightward, and downward.
void DrawHLine(int x, int y, int length, Colour colour);
void DrawVLine(int x, int y, int length, Colour colour);

// The one-pixel border of the w x h box.
void DrawOutlineBox(int x, int y, int w, int h, Colour colour);
void DrawFilledBox(int x, int y, int w, int h, Colour colour);

// A checkerboard anchored at the box's top-left pixel, which is set; the other pixels are
// left alone. The pattern does not move when the clip cuts into the box.
void DrawStippleBox(int x, int y, int w, int h, Colour colour);

// The one-pixel border: left column and top row in the first colour, right column and bottom
// row in the second. The bottom-left corner takes the first colour, the top-right the second.
void DrawBevelBox(int x, int y, int w, int h, Colour topLeftColour, Colour bottomRightColour);

// The back buffer's pixel value for a colour: 0x00RRGGBB.
uint32_t PixelValue(Colour colour);
