#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Holds the text of loaded lines for the life of a document: each line's length (7 bits per
// byte, so most lines take one byte) followed by its bytes, in large blocks that are never
// moved. Storing a line never touches memory beyond what it needs.
class LineArena
{
public:
    LineArena() = default;
    LineArena(const LineArena&) = delete;
    LineArena& operator=(const LineArena&) = delete;

    // Where the stored line starts; read it back with Read.
    const char* Store(std::string_view text);
    // One line made of `parts` in turn.
    const char* Store(std::span<const std::string_view> parts);
    static std::string_view Read(const char* stored);

    // The stored form's length: the bytes it takes for a line of `length` bytes, and writing it
    // at `at`, where the line's bytes follow. For lines stored in place elsewhere.
    static size_t LengthBytes(size_t length);
    static void WriteLength(char* at, size_t length);

    // A block whose lines were stored in place elsewhere (SplitLineChunk); it lives as long as
    // the arena's own blocks.
    void AdoptBlock(std::unique_ptr<char[]> block);

private:
    char* Allocate(size_t bytes);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
    size_t m_blockSize = 64 * 1024;
};
