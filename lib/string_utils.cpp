/*
 * Helpers for C strings: copying, case-blind comparison, character classes, pattern conversion and
 * number text. StrDup and EscapeRegex return new[] memory that the caller must release with
 * delete[], while GlobToRegex and FormatWithThousands write into the caller's buffer. Characters
 * are cast to unsigned char before the C library classifies them, because a negative char is
 * undefined there.
 */
#include "lib/string_utils.h"

#include "lib/debug_utils.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <new>

char* StrDup(const char* text)
{
    if (!text) {
        return nullptr;
    }
    const size_t size = strlen(text) + 1;
    // The nothrow form gives null on failure, so the assertion below reports it instead of an
    // exception.
    char* copy = new (std::nothrow) char[size];
    ReleaseAssert(copy != nullptr, "Ran out of memory trying to duplicate a string");
    if (copy) {
        memcpy(copy, text, size);
    }
    return copy;
}

bool IsSpace(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsWordChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool StringEqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // At least one string has ended here, so they are equal only if both have: "ab" against "abc"
    // compares the terminator with 'c'.
    return *a == *b;
}

bool StringStartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        if (*text == '\0') {
            return false;
        }
        if (tolower(static_cast<unsigned char>(*text)) !=
            tolower(static_cast<unsigned char>(*prefix))) {
            return false;
        }
    }
    return true;
}

bool IsWordBoundary(char c, const char* text, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= strlen(text)) {
        return true;
    }
    const char next = text[index];
    if (IsSpace(next)) {
        return !IsSpace(c);
    }
    // A space or punctuation before punctuation is no boundary, but 'a' before '(' is.
    return IsWordChar(c) != IsWordChar(next);
}

char* EscapeRegex(const char* text)
{
    static const char kSpecials[] = "^[]()?{$.*+|\\";

    // Sized for a backslash before every character: "a.b" reserves 7 bytes and uses 5.
    char* result = new char[2 * strlen(text) + 1];
    char* out = result;
    for (; *text; ++text) {
        if (strchr(kSpecials, *text)) {
            *out++ = '\\';
        }
        *out++ = *text;
    }
    *out = '\0';
    return result;
}

void GlobToRegex(const char* glob, char* out, int outSize)
{
    if (outSize <= 0) {
        return;
    }
    // One byte is kept for the terminator: with an outSize of 4, "a*b" fills up as "a.*" and the b
    // is dropped.
    const int limit = outSize - 1;
    int used = 0;
    for (; *glob; ++glob) {
        const char single[2] = {*glob, '\0'};
        const char* replacement = single;
        if (*glob == '*') {
            replacement = ".*";
        } else if (*glob == '.') {
            replacement = "\\.";
        }
        const int length = static_cast<int>(strlen(replacement));
        // A lone "\" or "." left at the cut would change what the expression matches.
        if (used + length > limit) {
            break;
        }
        memcpy(out + used, replacement, static_cast<size_t>(length));
        used += length;
    }
    out[used] = '\0';
    out[limit] = '\0';
}

void FormatWithThousands(char* out, int value)
{
    // Widened first: the smallest int has no positive counterpart in int.
    long long magnitude = value;
    if (magnitude < 0) {
        magnitude = -magnitude;
    }

    // The longest int, "-2,147,483,648", takes 14 characters, so the caller's buffer needs 15
    // bytes with the terminator.
    char reversed[16];
    int length = 0;
    int digits = 0;
    // Digits come out lowest first: 1234 builds "432,1", which is turned round below. Testing at
    // the end lets 0 still produce one digit.
    do {
        if (digits > 0 && digits % 3 == 0) {
            reversed[length++] = ',';
        }
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (value < 0) {
        reversed[length++] = '-';
    }

    for (int i = 0; i < length; ++i) {
        out[i] = reversed[length - 1 - i];
    }
    out[length] = '\0';
}

// Stops at the first character that is not a digit, so " -12x" gives -12 and text without digits
// gives 0.
int ParseDecimal(const char* text)
{
    while (IsSpace(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }

    // The magnitude stops growing one past INT_MAX, which is exactly the size of INT_MIN.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // Clamping at every digit keeps the next multiplication within range, however long the
        // number is.
        if (magnitude > kLimit) {
            magnitude = kLimit;
        }
    }

    if (negative) {
        return static_cast<int>(-magnitude);
    }
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}
