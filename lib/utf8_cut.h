#pragma once

#include "lib/debug_utils.h"

#include <cstdarg>
#include <cstddef>
#include <string_view>

// Interface text shortened to fit a buffer or a width is cut between characters, so that no
// half of a UTF-8 sequence is drawn as a box. A byte that is not UTF-8 is a character of its
// own, so text in another encoding is cut where it would be cut as bytes.

// The length of the longest start of `text` of at most maxBytes bytes that does not end inside
// a valid UTF-8 sequence.
size_t Utf8CutLength(std::string_view text, size_t maxBytes);

// Copies as much of `text` as fits into buffer[size] (the NUL included) without cutting a
// character. Nothing is written when size is 0.
void CopyUtf8Cut(char* buffer, size_t size, std::string_view text);

// vsnprintf into buffer[size], the result cut between characters when it does not fit.
void FormatUtf8Cut(char* buffer, size_t size, const char* format, va_list arguments)
    SCRIVLET_PRINTF_FORMAT(3, 0);
