#pragma once

#include "platform/colour.h"

// The one tooltip: a line of text shown beside the mouse for as long as the widget that set
// it keeps asking for it in each render, and the mouse stays on the area's left column.
class Tooltip
{
public:
    // Taken only when the mouse is within (left..left + width, top..top + line height); the
    // width itself is not kept. At most 255 characters of the text are kept.
    void SetTooltip(int left, int top, int width, const Colour& colour, const char* text);
    // Refreshes the line height and clears the text once the mouse has left the area.
    void Advance();
    void Render();

    char m_text[256] = {};
    int m_left = 0;
    int m_top = 0;
    int m_height = 0;
    Colour m_colour;
};

extern Tooltip g_tooltip;
