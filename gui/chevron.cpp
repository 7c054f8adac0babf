/*
 * Holds the pixel tables of the four arrows and draws one of them pixel by pixel, the black stroke
 * first and then its edge.
 */
#include "gui/chevron.h"

#include "gui/gui_manager.h"
#include "platform/drawing.h"

// The edge is the black stroke moved one pixel towards the tip, with one more pixel at each end:
// here the tips are (7, 7) and (7, 6).
const Chevron kChevronUp = {
    {{5, 9}, {6, 8}, {7, 7}, {8, 8}, {9, 9}},
    {{4, 9}, {5, 8}, {6, 7}, {7, 6}, {8, 7}, {9, 8}, {10, 9}},
};

const Chevron kChevronDown = {
    {{5, 6}, {6, 7}, {7, 8}, {8, 7}, {9, 6}},
    {{4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 8}, {9, 7}, {10, 6}},
};

const Chevron kChevronLeft = {
    {{8, 5}, {7, 6}, {6, 7}, {7, 8}, {8, 9}},
    {{8, 4}, {7, 5}, {6, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}},
};

const Chevron kChevronRight = {
    {{6, 5}, {7, 6}, {8, 7}, {7, 8}, {6, 9}},
    {{6, 4}, {7, 5}, {8, 6}, {9, 7}, {8, 8}, {7, 9}, {6, 10}},
};

void DrawChevron(const Chevron& chevron, int left, int top)
{
    const Colour black{0, 0, 0, 255};
    for (const Chevron::Offset& pixel : chevron.black) {
        PutPixel(left + pixel.x, top + pixel.y, black);
    }
    // The edge colour comes from the GUI manager; without one only the black stroke appears.
    if (!g_guiManager) {
        return;
    }
    const Colour edge = g_guiManager->m_colours[GuiColour::FrameContrast3];
    for (const Chevron::Offset& pixel : chevron.edge) {
        PutPixel(left + pixel.x, top + pixel.y, edge);
    }
}
