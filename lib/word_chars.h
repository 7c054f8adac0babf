#pragma once

// Whether a code point belongs to words, for word moves and word selection: ASCII letters,
// digits and '_', and every non-ASCII character outside the blocks of punctuation, symbols,
// spaces and pictures (so letters of every script, and their combining marks, are word
// characters).
bool IsWordCodePoint(char32_t codePoint);
