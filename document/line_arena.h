#pragma once

#include <memory>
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
    static std::string_view Read(const char* stored);

    // The size to give the next blocks, for instance the size of a file about to be loaded.
    void ExpectBytes(size_t bytes);

private:
    char* Allocate(size_t bytes);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
    size_t m_blockSize = 64 * 1024;
};
