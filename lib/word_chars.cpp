#include "lib/word_chars.h"

#include "lib/code_point_ranges.h"

namespace {

// Above U+007F, the characters that separate words: Latin-1 punctuation and signs, the general
// punctuation, symbol, arrow, drawing and picture blocks, and CJK and full-width punctuation.
constexpr CodePointRange kSeparators[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x2000, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020},
    {0xFE10, 0xFE1F}, {0xFE30, 0xFE4F}, {0xFEFF, 0xFEFF}, {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF}, {0x1F000, 0x1FAFF},
};

}  // namespace

bool IsWordCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80) {
        return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
               (codePoint >= '0' && codePoint <= '9') || codePoint == '_';
    }
    return !InCodePointRanges(kSeparators, codePoint);
}
