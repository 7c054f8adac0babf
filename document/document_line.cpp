/*
 * Holds the text of one line in a single word, m_bits: zero for an empty line, a marked pointer to
 * text in the arena, or a pointer to a buffer the line owns. A loaded line stays in the arena
 * until an edit needs to change its bytes, when Reserve copies them to an owned buffer. Release
 * frees only an owned buffer, as the arena's memory does not belong to the line.
 */
#include "document/document_line.h"

#include "document/line_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

// An owned line: its length and capacity, followed by the bytes.
struct DocumentLine::Buffer {
    uint32_t length;
    uint32_t capacity;

    // The text starts right behind the header, in the same allocation, and has no terminating
    // zero.
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

DocumentLine DocumentLine::FromArena(const char* stored)
{
    DocumentLine line;
    // The mark shares the word with the address, so a stored address must have that bit clear.
    line.m_bits = reinterpret_cast<uintptr_t>(stored) | kArenaBit;
    return line;
}

DocumentLine DocumentLine::FromText(std::string_view text)
{
    DocumentLine line;
    line.Append(text);
    return line;
}

// The view points into the arena or the buffer, so it must not be used after an edit that moves or
// frees the text.
std::string_view DocumentLine::Text() const
{
    if (m_bits == 0) {
        return std::string_view();
    }
    if (InArena()) {
        return LineArena::Read(reinterpret_cast<const char*>(m_bits & ~kArenaBit));
    }
    Buffer* buffer = OwnBuffer();
    return std::string_view(buffer->Bytes(), buffer->length);
}

DocumentLine::Buffer* DocumentLine::OwnBuffer() const
{
    return reinterpret_cast<Buffer*>(m_bits);
}

DocumentLine::Buffer* DocumentLine::Reserve(uint32_t length)
{
    Buffer* buffer = (m_bits == 0 || InArena()) ? nullptr : OwnBuffer();
    if (buffer && buffer->capacity >= length) {
        return buffer;
    }

    const std::string_view old = Text();
    // Growing by half keeps repeated typing from allocating each time: a full buffer of 16 asked
    // for 17 becomes 24.
    uint32_t capacity = buffer ? buffer->capacity + buffer->capacity / 2 : 0;
    if (capacity < length) {
        capacity = length;
    }
    if (capacity < 16) {
        capacity = 16;
    }
    void* memory = ::operator new(sizeof(Buffer) + capacity);
    Buffer* grown = static_cast<Buffer*>(memory);
    // The length stays that of the old text; the caller sets the new one after changing the bytes.
    grown->length = static_cast<uint32_t>(old.size());
    grown->capacity = capacity;
    if (!old.empty()) {
        memcpy(grown->Bytes(), old.data(), old.size());
    }
    // Freed only now, because the old text was still being read from it.
    if (buffer) {
        ::operator delete(buffer);
    }
    m_bits = reinterpret_cast<uintptr_t>(grown);
    return grown;
}

void DocumentLine::Insert(int index, char c)
{
    const uint32_t length = static_cast<uint32_t>(Length());
    Buffer* buffer = Reserve(length + 1);
    char* bytes = buffer->Bytes();
    // The ranges overlap, hence memmove. With index at the end nothing is moved.
    memmove(bytes + index + 1, bytes + index, length - static_cast<uint32_t>(index));
    bytes[index] = c;
    buffer->length = length + 1;
}

char DocumentLine::Erase(int index)
{
    const uint32_t length = static_cast<uint32_t>(Length());
    // Asks for no extra room, but gives an arena line its own copy before the bytes are moved.
    Buffer* buffer = Reserve(length);
    char* bytes = buffer->Bytes();
    const char erased = bytes[index];
    memmove(bytes + index, bytes + index + 1, length - static_cast<uint32_t>(index) - 1);
    buffer->length = length - 1;
    return erased;
}

// The text must not come from this line's own buffer, which Reserve may free before the copy.
void DocumentLine::Append(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    const uint32_t length = static_cast<uint32_t>(Length());
    Buffer* buffer = Reserve(length + static_cast<uint32_t>(text.size()));
    memcpy(buffer->Bytes() + length, text.data(), text.size());
    buffer->length = length + static_cast<uint32_t>(text.size());
}

// Replacing three characters at 1 in "hello" with "i" gives length 5 - 3 + 1 = 3: the "o" moves
// from 4 to 2 and the result is "hio".
void DocumentLine::Replace(int index, int length, std::string_view text)
{
    const uint32_t oldLength = static_cast<uint32_t>(Length());
    const uint32_t added = static_cast<uint32_t>(text.size());
    const uint32_t newLength = oldLength - static_cast<uint32_t>(length) + added;
    if (newLength == 0) {
        Release();
        return;
    }
    // Room for the old text as well, since Reserve copies all of it before the line gets shorter.
    Buffer* buffer = Reserve(std::max(oldLength, newLength));
    char* bytes = buffer->Bytes();
    // The tail moves before the new text is copied in, or a longer text would overwrite it.
    memmove(bytes + index + added, bytes + index + length,
            oldLength - static_cast<uint32_t>(index + length));
    if (added > 0) {
        memcpy(bytes + index, text.data(), added);
    }
    buffer->length = newLength;
}

void DocumentLine::Truncate(int length)
{
    if (length >= Length()) {
        return;
    }
    if (length == 0) {
        Release();
        return;
    }
    Reserve(static_cast<uint32_t>(length))->length = static_cast<uint32_t>(length);
}

void DocumentLine::Release()
{
    if (m_bits != 0 && !InArena()) {
        ::operator delete(OwnBuffer());
    }
    // Back to the empty state, so a second call frees nothing and the line can be filled again.
    m_bits = 0;
}
