#include "document/line_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kLargestBlock = 64 * 1024 * 1024;
constexpr size_t kMaxLengthBytes = 5;  // a 32-bit length in 7-bit groups

}  // namespace

void LineArena::ExpectBytes(size_t bytes)
{
    m_blockSize = std::clamp(bytes + bytes / 32 + 64, m_blockSize, kLargestBlock);
}

char* LineArena::Allocate(size_t bytes)
{
    if (bytes > m_left) {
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
    unsigned char length[kMaxLengthBytes];
    size_t lengthBytes = 0;
    uint32_t rest = static_cast<uint32_t>(size);
    do {
        length[lengthBytes] = static_cast<unsigned char>(rest & 0x7F);
        rest >>= 7;
        if (rest != 0) {
            length[lengthBytes] |= 0x80;
        }
        ++lengthBytes;
    } while (rest != 0);

    char* stored = Allocate(lengthBytes + size);
    memcpy(stored, length, lengthBytes);
    char* at = stored + lengthBytes;
    for (const std::string_view part : parts) {
        if (!part.empty()) {
            memcpy(at, part.data(), part.size());
            at += part.size();
        }
    }
    return stored;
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
