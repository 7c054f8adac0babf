/*
 * Stores lines by advancing through large blocks. Store sums the parts, takes one run of bytes
 * from Allocate, writes the length and copies the parts behind it; Read needs nothing but the
 * resulting pointer. The vector holds pointers to the blocks, so its growth moves no text.
 */
#include "document/line_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

char* LineArena::Allocate(size_t bytes)
{
    if (bytes > m_left) {
        // A line longer than a block gets one of its own size: 100000 bytes of text take 100003.
        // What was left of the previous block stays unused.
        const size_t size = std::max(bytes, m_blockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_next = m_blocks.back().get();
        m_left = size;
    }
    char* start = m_next;
    m_next += bytes;
    m_left -= bytes;
    return start;
}

void LineArena::AdoptBlock(std::unique_ptr<char[]> block)
{
    // m_next and m_left stay as they are, so Allocate goes on filling its own block.
    m_blocks.push_back(std::move(block));
}

const char* LineArena::Store(std::string_view text)
{
    return Store(std::span<const std::string_view>(&text, 1));
}

const char* LineArena::Store(std::span<const std::string_view> parts)
{
    size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    const size_t lengthBytes = LengthBytes(size);
    char* stored = Allocate(lengthBytes + size);
    WriteLength(stored, size);
    char* at = stored + lengthBytes;
    for (const std::string_view part : parts) {
        if (!part.empty()) {
            memcpy(at, part.data(), part.size());
            at += part.size();
        }
    }
    return stored;
}

size_t LineArena::LengthBytes(size_t length)
{
    size_t bytes = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++bytes;
    }
    return bytes;
}

// Lowest seven bits first, the high bit meaning that more follow: 300 becomes 0xAC 0x02, read back
// as 44 + (2 << 7). It must write exactly as many bytes as LengthBytes counts, since the text
// starts right after them.
void LineArena::WriteLength(char* at, size_t length)
{
    auto* out = reinterpret_cast<unsigned char*>(at);
    while (length >= 0x80) {
        *out++ = static_cast<unsigned char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *out = static_cast<unsigned char>(length);
}

std::string_view LineArena::Read(const char* stored)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
    uint32_t length = 0;
    int shift = 0;
    while (true) {
        length |= static_cast<uint32_t>(*bytes & 0x7F) << shift;
        if ((*bytes++ & 0x80) == 0) {
            break;
        }
        shift += 7;
    }
    return std::string_view(reinterpret_cast<const char*>(bytes), length);
}
