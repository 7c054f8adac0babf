#pragma once

#include <cstdint>

// Red, green, blue and alpha, 0 to 255 each, in this order. The drawing primitives ignore
// alpha; the arithmetic carries it along (theme colours keep 255, selection colours 64).
// Conversions from float truncate toward zero and saturate at 0 and 255.
struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    void Set(int red, int green, int blue, int alpha);

    // Channel-wise, saturating; alpha is the left operand's.
    Colour operator+(const Colour& other) const;
    Colour operator-(const Colour& other) const;
    Colour& operator+=(const Colour& other);
    Colour& operator-=(const Colour& other);

    // A negative factor gives an unchanged copy.
    Colour operator*(float factor) const;
    // Only a factor above 0 changes the colour.
    Colour& operator*=(float factor);
    Colour operator/(float divisor) const;

    // Signed amounts, each result kept within 0 to 255.
    void AddToRGB(int deltaRed, int deltaGreen, int deltaBlue);

    // All four bytes become other * fraction + this * (1 - fraction).
    void Blend(const Colour& other, float fraction);

    // Weighted brightness, 0 to 254; white gives 254 because the weights sum to just under 1.
    int GetLuminance() const;

    // In place between red-green-blue and hue-saturation-value, the three held as bytes in r, g
    // and b. The hue byte covers the whole colour circle in 256 steps.
    void ConvertToHSV();
    void ConvertToRGB();
};
