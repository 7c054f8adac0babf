/*
 * Shortens text to a byte limit without splitting a valid UTF-8 sequence, both for plain copies
 * and for formatted text that overflows its buffer.
 */
#include "lib/utf8_cut.h"

#include "lib/utf8.h"

#include <cstdio>
#include <cstring>
#include <string>

size_t Utf8CutLength(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text.size();
    }
    // text[maxBytes] is the first byte left out; when it continues a sequence, back up over at
    // most three such bytes to where that sequence may start.
    const auto continues = [&](size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    size_t start = maxBytes;
    while (start > 0 && maxBytes - start < 3 && continues(start)) {
        --start;
    }
    // For the bytes 61 E2 82 AC and a limit of 3, start backs up to 1; the sequence there ends at
    // 4, past the limit, so the cut is 1.
    const Utf8Char c = DecodeUtf8(text.data() + start, text.size() - start);
    return c.valid && start + static_cast<size_t>(c.length) > maxBytes ? start : maxBytes;
}

void CopyUtf8Cut(char* buffer, size_t size, std::string_view text)
{
    if (size == 0) {
        return;
    }
    const size_t length = Utf8CutLength(text, size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void FormatUtf8Cut(char* buffer, size_t size, const char* format, va_list arguments)
{
    va_list again;
    va_copy(again, arguments);
    const int needed = vsnprintf(buffer, size, format, arguments);
    if (needed >= 0 && size > 0 && static_cast<size_t>(needed) >= size) {
        // The cut buffer lacks the bytes after the cut, which Utf8CutLength must see, so the text
        // is formatted again in full, from the copy because the first call used up `arguments`.
        std::string whole(static_cast<size_t>(needed) + 1, '\0');
        vsnprintf(whole.data(), whole.size(), format, again);
        CopyUtf8Cut(buffer, size, std::string_view(whole.data(), static_cast<size_t>(needed)));
    }
    va_end(again);
}
