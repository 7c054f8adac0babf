#pragma once

#include <cstdint>
#include <string_view>

// One line of a document, without its line ending, held in eight bytes. A line read from a file
// stays a view of the bytes its LineArena received at load time until its first edit, when it
// takes a buffer of its own; an empty line holds no storage at all. So a loaded file costs one
// copy of its text plus a few bytes per line, and lines of any length keep every byte.
//
// The handle does not free itself: the document that holds its lines releases them.
class DocumentLine
{
public:
    constexpr DocumentLine() = default;

    // A line whose text was stored by LineArena::Store.
    static DocumentLine FromArena(const char* stored);
    static DocumentLine FromText(std::string_view text);

    std::string_view Text() const;
    int Length() const { return static_cast<int>(Text().size()); }

    // Edits give the line a buffer of its own first. Indexes must lie within the line (Insert
    // also at its end).
    void Insert(int index, char c);
    char Erase(int index);
    void Append(std::string_view text);
    // The `length` bytes at `index` become `text`, which must not point into this line.
    void Replace(int index, int length, std::string_view text);
    void Truncate(int length);

    // Frees the line's own buffer; the line is empty afterwards.
    void Release();

private:
    struct Buffer;
    static constexpr uintptr_t kArenaBit = uintptr_t{1} << 63;

    bool InArena() const { return (m_bits & kArenaBit) != 0; }
    Buffer* OwnBuffer() const;
    // Makes the line own a buffer that can hold at least `length` bytes.
    Buffer* Reserve(uint32_t length);

    uintptr_t m_bits = 0;  // 0: empty; arena bit: view of arena bytes; otherwise a Buffer
};

static_assert(sizeof(DocumentLine) == 8);
