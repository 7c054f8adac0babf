/*
 * Does arithmetic on colours held as four bytes and converts them in place between red-green-blue
 * and hue-saturation-value. Sums and differences go through AddToRGB, which works in int so that a
 * result outside a byte can be clamped; scaling goes through ScaledChannel in float. A Colour does
 * not record which of the two forms its bytes hold, so the caller must keep track and pair
 * ConvertToHSV with ConvertToRGB.
 */
#include "platform/colour.h"

#include <algorithm>
#include <cmath>

namespace
{

// Takes an int so the sum arrives unwrapped: 200 + 100 comes in as 300 and leaves as 255.
uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Truncates toward zero; a product above 255 (an infinite one included) saturates.
uint8_t ScaledChannel(uint8_t channel, float factor)
{
    const float scaled = std::min(255.0f, static_cast<float>(channel) * factor);
    return static_cast<uint8_t>(std::max(0.0f, scaled));
}

}  // namespace

void Colour::Set(int red, int green, int blue, int alpha)
{
    // The casts keep the low eight bits and do not clamp, so 256 would be stored as 0; pass 0 to
    // 255.
    r = static_cast<uint8_t>(red);
    g = static_cast<uint8_t>(green);
    b = static_cast<uint8_t>(blue);
    a = static_cast<uint8_t>(alpha);
}

Colour Colour::operator+(const Colour& other) const
{
    Colour result = *this;
    result += other;
    return result;
}

Colour Colour::operator-(const Colour& other) const
{
    Colour result = *this;
    result -= other;
    return result;
}

Colour& Colour::operator+=(const Colour& other)
{
    AddToRGB(other.r, other.g, other.b);
    return *this;
}

Colour& Colour::operator-=(const Colour& other)
{
    // Negating a uint8_t promotes it to int, so -200 arrives as -200 and not as a wrapped byte.
    AddToRGB(-other.r, -other.g, -other.b);
    return *this;
}

Colour Colour::operator*(float factor) const
{
    if (factor < 0.0f) {
        return *this;
    }
    return Colour{ScaledChannel(r, factor), ScaledChannel(g, factor), ScaledChannel(b, factor), a};
}

Colour& Colour::operator*=(float factor)
{
    // Zero changes nothing here, while operator* with 0 returns black with the alpha kept.
    if (factor > 0.0f) {
        r = ScaledChannel(r, factor);
        g = ScaledChannel(g, factor);
        b = ScaledChannel(b, factor);
    }
    return *this;
}

Colour Colour::operator/(float divisor) const
{
    // The sign is not tested: a negative divisor gives negative products, which ScaledChannel
    // raises to 0.
    const float factor = 1.0f / divisor;
    return Colour{ScaledChannel(r, factor), ScaledChannel(g, factor), ScaledChannel(b, factor), a};
}

void Colour::AddToRGB(int deltaRed, int deltaGreen, int deltaBlue)
{
    r = ClampToByte(r + deltaRed);
    g = ClampToByte(g + deltaGreen);
    b = ClampToByte(b + deltaBlue);
}

void Colour::Blend(const Colour& other, float fraction)
{
    // A fraction outside 0 to 1 extrapolates, hence the clamp. At 0.25, 200 mixed into 100 gives
    // 50 + 75 = 125.
    const auto mix = [fraction](uint8_t mine, uint8_t theirs) {
        const float mixed = static_cast<float>(theirs) * fraction +
                            static_cast<float>(mine) * (1.0f - fraction);
        return static_cast<uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
    };
    r = mix(r, other.r);
    g = mix(g, other.g);
    b = mix(b, other.b);
    a = mix(a, other.a);
}

int Colour::GetLuminance() const
{
    // Single-precision weights summed in double precision: their sum is just under 1, which
    // a float sum would round away: white gives 254, not 255.
    constexpr double red = 0.3f;
    constexpr double green = 0.59f;
    constexpr double blue = 0.11f;
    return static_cast<int>(red * r + green * g + blue * b);
}

void Colour::ConvertToHSV()
{
    // Black stays all zeros, and past this point maximum is at least 1, so the saturation division
    // is defined.
    if (r == 0 && g == 0 && b == 0) {
        return;
    }
    const int maximum = std::max({r, g, b});
    const int minimum = std::min({r, g, b});
    const int delta = maximum - minimum;

    // Hue in sixths of the circle: red at 0, green at 2, blue at 4.
    float hue = 0.0f;
    if (delta != 0) {
        // Ties matter: magenta (255, 0, 255) fails both tests and takes the red branch, giving hue
        // -1, then -42, then byte 214.
        if (b > g && b > r) {
            hue = static_cast<float>(r - g) / static_cast<float>(delta) + 4.0f;
        } else if (g > r) {
            hue = static_cast<float>(b - r) / static_cast<float>(delta) + 2.0f;
        } else {
            hue = static_cast<float>(g - b) / static_cast<float>(delta);
        }
    }
    // A negative hue (magenta side of red) wraps round to the top of the byte.
    const int hueByte = static_cast<int>(hue * 42.667f);
    r = static_cast<uint8_t>(hueByte & 0xFF);
    g = static_cast<uint8_t>(delta * 255 / maximum);
    b = static_cast<uint8_t>(maximum);
}

void Colour::ConvertToRGB()
{
    if (b == 0) {
        r = 0;
        g = 0;
        return;
    }
    const float value = b;
    const float saturation = static_cast<float>(g) * 0.003921569f;
    // Just under 6/256, so byte 255 gives about 5.98 and the sector stays within 0 to 5; 5 is the
    // default case below.
    const float sector = static_cast<float>(r) * 0.023437317f;
    const float whole = std::floor(sector);
    const float fraction = sector - whole;

    const auto byte = [](float channel) { return static_cast<uint8_t>(channel); };
    const uint8_t v = byte(value);
    const uint8_t p = byte(value * (1.0f - saturation));
    const uint8_t q = byte(value * (1.0f - fraction * saturation));
    const uint8_t t = byte(value * (1.0f - (1.0f - fraction) * saturation));
    switch (static_cast<int>(whole)) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}
