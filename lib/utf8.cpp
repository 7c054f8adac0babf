/*
 * Walks UTF-8 text by the characters a reader sees, measures code points in screen columns, checks
 * text for validity and encodes single code points. The walks rely on DecodeUtf8, which takes a
 * stray byte as one character of length 1, so they move on over broken text too. What ties a mark
 * to its base is its width: IsCombining asks CharColumns for 0 columns, so a change to kZeroWidth
 * also changes where the cursor stops. The only state kept between calls is the width table that
 * CharColumns builds.
 */
#include "lib/utf8.h"

#include "lib/code_point_ranges.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Zero-width: combining marks, format characters and variation selectors.
constexpr CodePointRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
    {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x0900, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C},
    {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
};

// Two columns: East Asian wide and full-width characters, and emoji presented as pictures.
constexpr CodePointRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18AFF}, {0x1B000, 0x1B16F}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

int ColumnsFromRanges(char32_t codePoint)
{
    // The order matters where the tables overlap: U+1F3FB to U+1F3FF lie in both, and testing
    // kZeroWidth first gives them 0 columns, so they join the emoji before them instead of taking
    // two columns of their own.
    if (InCodePointRanges(kZeroWidth, codePoint)) {
        return 0;
    }
    return InCodePointRanges(kWide, codePoint) ? 2 : 1;
}

// The Basic Multilingual Plane, whose columns CharColumns looks up in a table.
constexpr char32_t kTabledCodePoints = 0x10000;

bool IsCombining(const char* text, size_t length)
{
    // Every zero-width range lies above U+02FF, so plain ASCII and Latin-1 bytes end it fast.
    if (length == 0 || static_cast<unsigned char>(text[0]) < 0xCC) {
        return false;
    }
    const Utf8Char next = DecodeUtf8(text, length);
    // An invalid byte is not taken as a mark, so it stays a character of its own.
    return next.valid && CharColumns(next.codePoint) == 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    const char* data = text.data();
    const size_t size = text.size();
    size_t at = 0;
    while (at < size) {
        // The mask picks the top bit of each of the eight bytes; all clear means eight ASCII
        // bytes, whatever the byte order. memcpy lets the word start at any address, so the fast
        // path can resume right after a multi-byte character.
        if (at + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(data[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Char c = DecodeUtf8(data + at, size - at);
        if (!c.valid) {
            return false;
        }
        at += static_cast<size_t>(c.length);
    }
    return true;
}

// Steps over one decoded character, then over the zero-width ones behind it. In the bytes 65 CC 81
// 78 (e, U+0301, x), index 0 goes to 1, finds the mark there and ends at 3.
int NextCharIndex(std::string_view text, int index)
{
    const int size = static_cast<int>(text.size());
    if (index >= size) {
        return size;
    }
    index = std::max(index, 0);
    index += DecodeUtf8(text.data() + index, text.size() - static_cast<size_t>(index)).length;
    while (index < size && IsCombining(text.data() + index, text.size() - static_cast<size_t>(index))) {
        index += DecodeUtf8(text.data() + index, text.size() - static_cast<size_t>(index)).length;
    }
    return index;
}

int PrevCharIndex(std::string_view text, int index)
{
    index = std::min(index, static_cast<int>(text.size()));
    if (index <= 0) {
        return 0;
    }
    // Back to the start of the sequence that holds the byte before `index` (else that byte
    // alone), then over any combining marks to their base.
    while (true) {
        int start = index - 1;
        for (int back = 1; back <= 4 && index - back >= 0; ++back) {
            const int candidate = index - back;
            const Utf8Char c =
                DecodeUtf8(text.data() + candidate, text.size() - static_cast<size_t>(candidate));
            // The sequence must reach up to `index`: when an "a" is followed by a stray byte 80,
            // the "a" ends too early, so the stray byte is taken alone. Testing >= rather than ==
            // lets an index inside a sequence find its start: from 2 in E2 82 AC the result is 0.
            if (c.valid && candidate + c.length >= index) {
                start = candidate;
                break;
            }
        }
        index = start;
        // A mark at index 0 has no base before it, so the walk ends there.
        if (index == 0 || !IsCombining(text.data() + index, text.size() - static_cast<size_t>(index))) {
            return index;
        }
    }
}

int CharColumns(char32_t codePoint)
{
    // Both range tables start at or above U+0300, so this shortcut agrees with them and spares
    // ASCII and Latin-1 text the table.
    if (codePoint < 0x300) {
        return 1;
    }
    if (codePoint < kTabledCodePoints) {
        // Filled once, on first use (a static's initialisation is safe across threads).
        static const std::array<int8_t, kTabledCodePoints> table = [] {
            std::array<int8_t, kTabledCodePoints> columns{};
            for (char32_t c = 0; c < kTabledCodePoints; ++c) {
                columns[c] = static_cast<int8_t>(ColumnsFromRanges(c));
            }
            return columns;
        }();
        return table[codePoint];
    }
    return ColumnsFromRanges(codePoint);
}

// The lead byte's high bits tell the length, and each further byte carries six bits. U+20AC takes
// the three-byte branch: E0|02, 80|02 and 80|2C give E2 82 AC.
void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
