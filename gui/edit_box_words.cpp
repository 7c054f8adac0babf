// Word moves and the word under the cursor. A word is a run of letters and digits, a run of
// other visible characters, or a run of white space.

#include "gui/edit_box.h"

#include "lib/string_utils.h"

#include <cctype>

namespace {

bool IsAlphanumeric(char c)
{
    return isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

char EditBox::CharAt(int index) const
{
    return index >= 0 && index < Length() ? m_text[static_cast<size_t>(index)] : '\0';
}

bool EditBox::IsBoundary(char reference, int index) const
{
    if (index < 0 || index >= Length()) {
        return true;
    }
    const char c = m_text[static_cast<size_t>(index)];
    if (IsSpace(c)) {
        return !IsSpace(reference);
    }
    return IsAlphanumeric(reference) != IsAlphanumeric(c);
}

int EditBox::WordLeft() const
{
    int position = m_cursor;
    if (position == 0) {
        return position;
    }
    const char reference = CharAt(position - 1);
    do {
        --position;
    } while (!IsBoundary(reference, position - 1));
    if (!IsSpace(reference)) {
        while (position > 0 && IsSpace(CharAt(position - 1))) {
            --position;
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
    const char reference = CharAt(position + 1);
    do {
        ++position;
    } while (position < Length() && !IsBoundary(reference, position - 1));
    if (!IsSpace(reference)) {
        while (position < Length() && IsSpace(CharAt(position + 1))) {
            ++position;
        }
    }
    return position;
}

int EditBox::WordStart() const
{
    if (m_cursor == 0) {
        return 0;
    }
    const char reference = CharAt(m_cursor - 1);
    int i = m_cursor - 1;
    while (i > 0 && !IsBoundary(reference, i - 1)) {
        --i;
    }
    return i;
}

int EditBox::WordEnd() const
{
    if (m_cursor == Length()) {
        return Length();
    }
    const char reference = CharAt(m_cursor + 1);
    int i = m_cursor;
    while (i < Length() && !IsBoundary(reference, i)) {
        ++i;
    }
    return i;
}
