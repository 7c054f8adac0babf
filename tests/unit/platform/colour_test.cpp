/*
 * Pins the exact integer results of Colour's arithmetic, luminance and HSV conversions, including
 * where they clamp and truncate. Each test walks a table and compares through Same, with Show
 * spelling out the channels on failure. ConvertToHSV and ConvertToRGB work in place and reuse the
 * fields, so after the first one r, g and b hold hue, saturation and value until the second is
 * called.
 */
#include "platform/colour.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace
{

// Alpha is compared as well, so a row also fails when an operation changes it unexpectedly.
bool Same(const Colour& p, const Colour& q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

// to_string prints the channels as numbers; byte-sized channels streamed directly would appear as
// characters.
std::string Show(const Colour& colour)
{
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ", " + std::to_string(colour.a) + ")";
}

}  // namespace

TEST(Colour, ArithmeticSaturatesAndKeepsTheLeftAlpha)
{
    const Colour dark{5, 50, 50, 64};
    const Colour bright{250, 10, 10, 255};
    const Colour tens{10, 10, 10, 7};
    // Sums clamp per channel and keep the left alpha: 250 + 10 gives 255, and 5 - 10 gives 0. The
    // two product forms differ at zero: * gives black, while *= leaves the colour unchanged; a
    // negative factor changes nothing in either. Blend includes alpha and truncates: a quarter of
    // the way from 255 to 64 is 207.25, stored as 207.
    const struct {
        const char* what;
        // Deferred, so each row computes inside the loop. The lambdas that capture do so by
        // reference, which holds because the three colours outlive the table.
        std::function<Colour()> compute;
        Colour expected;
    } rows[] = {
        {"sum", [&] { return bright + tens; }, {255, 20, 20, 255}},
        {"difference", [&] { return dark - tens; }, {0, 40, 40, 64}},
        {"in-place sum", [&] { Colour c = bright; c += tens; return c; }, {255, 20, 20, 255}},
        {"in-place difference", [&] { Colour c = dark; c -= tens; return c; }, {0, 40, 40, 64}},
        {"product", [] { return Colour{200, 100, 50, 9} * 1.1f; }, {220, 110, 55, 9}},
        {"product saturates", [] { return Colour{200, 100, 50, 9} * 2.0f; }, {255, 200, 100, 9}},
        {"product by zero", [] { return Colour{200, 100, 50, 9} * 0.0f; }, {0, 0, 0, 9}},
        {"negative product copies", [] { return Colour{200, 100, 50, 9} * -1.0f; }, {200, 100, 50, 9}},
        {"in-place product", [] { Colour c{200, 100, 50, 9}; c *= 1.5f; return c; }, {255, 150, 75, 9}},
        {"in-place product by zero", [] { Colour c{200, 100, 50, 9}; c *= 0.0f; return c; }, {200, 100, 50, 9}},
        {"in-place negative product", [] { Colour c{200, 100, 50, 9}; c *= -2.0f; return c; }, {200, 100, 50, 9}},
        {"quotient truncates", [] { return Colour{200, 101, 7, 9} / 2.0f; }, {100, 50, 3, 9}},
        {"quotient by three", [] { return Colour{255, 100, 30, 9} / 3.0f; }, {85, 33, 10, 9}},
        {"signed additions clamp", [] { Colour c{250, 5, 100, 3}; c.AddToRGB(10, -10, -20); return c; }, {255, 0, 80, 3}},
        {"set", [] { Colour c; c.Set(1, 2, 3, 4); return c; }, {1, 2, 3, 4}},
        {"blend halfway", [] { Colour c{0, 0, 0, 0}; c.Blend({255, 255, 255, 255}, 0.5f); return c; }, {127, 127, 127, 127}},
        {"blend none", [] { Colour c{10, 20, 30, 40}; c.Blend({255, 255, 255, 255}, 0.0f); return c; }, {10, 20, 30, 40}},
        {"blend all", [] { Colour c{10, 20, 30, 40}; c.Blend({200, 100, 0, 255}, 1.0f); return c; }, {200, 100, 0, 255}},
        {"blend a quarter", [] { Colour c{100, 200, 0, 255}; c.Blend({0, 0, 100, 64}, 0.25f); return c; }, {75, 150, 25, 207}},
    };
    for (const auto& row : rows) {
        const Colour got = row.compute();
        EXPECT_TRUE(Same(got, row.expected))
            << row.what << ": got " << Show(got) << ", expected " << Show(row.expected);
    }
}

TEST(Colour, LuminanceWeightsSumToJustUnderOne)
{
    // The fraction is cut off, not rounded, so white gives 254 and a grey of 50 gives 49. The pure
    // channels give 76, 150 and 28, which also add up to 254.
    const struct {
        Colour colour;
        int expected;
    } rows[] = {
        {{255, 255, 255, 255}, 254},
        {{50, 50, 50, 255}, 49},
        {{255, 0, 0, 255}, 76},
        {{0, 255, 0, 255}, 150},
        {{0, 0, 255, 255}, 28},
        {{0, 0, 0, 255}, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.colour.GetLuminance(), row.expected) << Show(row.colour);
    }
}

TEST(Colour, HueSaturationValueConversions)
{
    // Hue covers the full circle in one byte. For {60, 60, 155} the spread is 95, so saturation is
    // 95 * 255 / 155 = 156 and blue's 240 degrees become 170. Greys have no spread and get hue and
    // saturation 0. The wrap is that of a byte, modulo 256: magenta's -42 becomes 214.
    const struct {
        Colour rgb;
        Colour hsv;
    } rows[] = {
        {{60, 60, 155, 255}, {170, 156, 155, 255}},
        {{0, 0, 0, 12}, {0, 0, 0, 12}},
        {{100, 100, 100, 1}, {0, 0, 100, 1}},
        {{255, 0, 0, 255}, {0, 255, 255, 255}},
        {{0, 255, 0, 255}, {85, 255, 255, 255}},
        {{255, 255, 0, 255}, {42, 255, 255, 255}},
        // Red above blue above green: a negative hue wraps to the top of the byte.
        {{255, 0, 128, 255}, {235, 255, 255, 255}},
        {{255, 0, 255, 255}, {214, 255, 255, 255}},
    };
    for (const auto& row : rows) {
        Colour converted = row.rgb;
        converted.ConvertToHSV();
        EXPECT_TRUE(Same(converted, row.hsv))
            << Show(row.rgb) << " gave " << Show(converted) << ", expected " << Show(row.hsv);
    }
}

TEST(Colour, DimmingThroughHueSaturationValue)
{
    // With {170, 78, 77} the lowest channel is 77 * (1 - 78 / 255), about 53.4, stored as 53.
    // Value 0 is black whatever the hue, and saturation 0 is a grey of the given value. The round
    // trip is not exact: hue 235, which {255, 0, 128} produced, returns with blue 125.
    const struct {
        Colour hsv;
        Colour rgb;
    } rows[] = {
        {{170, 78, 77, 255}, {53, 53, 77, 255}},
        {{99, 200, 0, 255}, {0, 0, 0, 255}},
        {{0, 0, 200, 5}, {200, 200, 200, 5}},
        {{0, 255, 255, 255}, {255, 0, 0, 255}},
        // Truncation: the sector's fraction falls just short of 1.
        {{128, 255, 255, 255}, {0, 255, 254, 255}},
        {{235, 255, 255, 255}, {255, 0, 125, 255}},
    };
    for (const auto& row : rows) {
        Colour converted = row.hsv;
        converted.ConvertToRGB();
        EXPECT_TRUE(Same(converted, row.rgb))
            << Show(row.hsv) << " gave " << Show(converted) << ", expected " << Show(row.rgb);
    }

    Colour dimmed{60, 60, 155, 255};
    dimmed.ConvertToHSV();
    // The fields now hold saturation and value: 156 becomes 78 and 155 becomes 77, while the hue
    // stays. That is the first row of the table above.
    dimmed.g /= 2;
    dimmed.b /= 2;
    dimmed.ConvertToRGB();
    EXPECT_TRUE(Same(dimmed, Colour{53, 53, 77, 255})) << Show(dimmed);
}
