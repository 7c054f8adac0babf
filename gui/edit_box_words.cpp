// Word moves and the word under the cursor. A word is a run of letters and digits, a run of
// other visible characters, or a run of white space. The text is UTF-8 and every step is a
// whole character: a non-ASCII character belongs to words as IsWordCodePoint says, so "café"
// is one word; a byte that is not UTF-8 is one character of the visible kind.

#include "gui/edit_box.h"

#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "lib/word_chars.h"

#include <cctype>

namespace {

bool IsSpaceCodePoint(char32_t c)
{
    return c < 0x80 && IsSpace(static_cast<char>(c));
}

bool IsAlphanumeric(char32_t c)
{
    return c < 0x80 ? isalnum(static_cast<int>(c)) != 0 : IsWordCodePoint(c);
}

}  // namespace

char32_t EditBox::CodePointAt(int index) const
{
    if (index < 0 || index >= Length()) {
        return U'\0';
    }
    const Utf8Char c = DecodeUtf8(m_text.data() + index, static_cast<size_t>(Length() - index));
    // A byte that is not UTF-8 is neither a letter nor a space, whatever its value.
    return c.valid ? c.codePoint : U'\x7F';
}

char32_t EditBox::CodePointBefore(int index) const
{
    return index > 0 ? CodePointAt(PrevCharIndex(m_text, index)) : U'\0';
}

char32_t EditBox::CodePointAfterNext(int index) const
{
    return index < Length() ? CodePointAt(NextCharIndex(m_text, index)) : U'\0';
}

bool EditBox::IsBoundary(char32_t reference, char32_t c)
{
    if (c == U'\0') {
        return true;
    }
    if (IsSpaceCodePoint(c)) {
        return !IsSpaceCodePoint(reference);
    }
    return IsAlphanumeric(reference) != IsAlphanumeric(c);
}

int EditBox::WordLeft() const
{
    int position = m_cursor;
    if (position == 0) {
        return position;
    }
    const char32_t reference = CodePointBefore(position);
    do {
        position = PrevCharIndex(m_text, position);
    } while (!IsBoundary(reference, CodePointBefore(position)));
    if (!IsSpaceCodePoint(reference)) {
        while (position > 0 && IsSpaceCodePoint(CodePointBefore(position))) {
            position = PrevCharIndex(m_text, position);
        }
    }
    return position;
}

int EditBox::WordRight() const
{
    int position = m_cursor;
    if (position == Length()) {
        return position;
    }
    // The second character to the right; the end of the text is neither space nor word.
    const char32_t reference = CodePointAfterNext(position);
    int passed = position;
    do {
        passed = position;
        position = NextCharIndex(m_text, position);
    } while (position < Length() && !IsBoundary(reference, CodePointAt(passed)));
    if (!IsSpaceCodePoint(reference)) {
        while (position < Length() && IsSpaceCodePoint(CodePointAfterNext(position))) {
            position = NextCharIndex(m_text, position);
        }
    }
    return position;
}

int EditBox::WordStart() const
{
    if (m_cursor == 0) {
        return 0;
    }
    int i = PrevCharIndex(m_text, m_cursor);
    const char32_t reference = CodePointAt(i);
    while (i > 0 && !IsBoundary(reference, CodePointBefore(i))) {
        i = PrevCharIndex(m_text, i);
    }
    return i;
}

int EditBox::WordEnd() const
{
    if (m_cursor == Length()) {
        return Length();
    }
    const char32_t reference = CodePointAfterNext(m_cursor);
    int i = m_cursor;
    while (i < Length() && !IsBoundary(reference, CodePointAt(i))) {
        i = NextCharIndex(m_text, i);
    }
    return i;
}
