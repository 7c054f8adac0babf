#pragma once

#include <cstdint>

// Red, green, blue and alpha, 0 to 255 each, in this order.
struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};
