#pragma once

// The small arrows on scroll-bar buttons: a black stroke with a FrameContrast3 edge beside
// it, single pixels at offsets from the button's top-left corner, made for 15-pixel buttons.
struct Chevron {
    struct Offset {
        int x;
        int y;
    };
    Offset black[5];
    Offset edge[7];
};

extern const Chevron kChevronUp;
extern const Chevron kChevronDown;
extern const Chevron kChevronLeft;
extern const Chevron kChevronRight;

// Draws the chevron on the button whose top-left corner is (left, top).
void DrawChevron(const Chevron& chevron, int left, int top);
