#include "document/line_chunk.h"

#include "document/line_arena.h"
#include "lib/utf8.h"

#include <cstdint>
#include <cstring>

void SplitLineChunk(char* bytes, size_t length, bool checkUtf8, LineChunk* chunk)
{
    chunk->lines.clear();
    chunk->tail = {};
    chunk->lastIsDos = false;
    chunk->valid = checkUtf8;
    chunk->textBytes = 0;
    char* end = bytes + length;
    auto* firstFeed = static_cast<char*>(memchr(bytes, '\n', length));
    chunk->hasLineFeed = firstFeed != nullptr;
    if (!firstFeed) {
        chunk->head = std::string_view(bytes, length);
        return;
    }
    chunk->head = std::string_view(bytes, static_cast<size_t>(firstFeed - bytes));
    char* lastFeed = end - 1;
    while (*lastFeed != '\n') {
        --lastFeed;
    }
    if (checkUtf8) {
        // A line feed or a carriage return never continues a UTF-8 sequence, so the whole lines
        // are valid together exactly when each of them is.
        chunk->valid = IsValidUtf8(std::string_view(firstFeed + 1,
                                                     static_cast<size_t>(lastFeed - firstFeed)));
    }

    // Every byte from `free` up to the next line's text may take records. While the lines stay
    // where they were read, a line's length goes just before its text. The first line whose
    // length does not fit moves the rest of the stretch up into the slack, and from then on each
    // line is packed after the one before, its text moving down, or up into its own line feed.
    char* free = firstFeed;
    int shifts = 0;
    char* start = firstFeed + 1;
    while (start <= lastFeed) {
        auto* feed = static_cast<char*>(memchr(start, '\n', static_cast<size_t>(lastFeed + 1 - start)));
        char* textEnd = feed;
        const bool dos = textEnd > start && textEnd[-1] == '\r';
        if (dos) {
            --textEnd;
        }
        chunk->lastIsDos = dos;
        const size_t size = static_cast<size_t>(textEnd - start);
        if (size == 0) {
            chunk->lines.push_back(DocumentLine());
            start = feed + 1;
            continue;
        }
        const size_t lengthBytes = LineArena::LengthBytes(size);
        const bool packing = shifts > 0;
        if (static_cast<size_t>(start - free) + (packing ? 1 : 0) < lengthBytes) {
            const size_t rest = static_cast<size_t>(end - start);
            const size_t shift = shifts == 0 ? rest / 1024 + 16 : rest / 128 + 16;
            memmove(start + shift, start, rest);
            start += shift;
            textEnd += shift;
            feed += shift;
            lastFeed += shift;
            end += shift;
            ++shifts;
        }
        char* record;
        if (shifts > 0) {
            // The text moves down before its length is written: the two may overlap.
            record = free;
            memmove(record + lengthBytes, start, size);
            free = record + lengthBytes + size;
        } else {
            record = start - lengthBytes;
            free = textEnd;
        }
        LineArena::WriteLength(record, size);
        chunk->lines.push_back(DocumentLine::FromArena(record));
        chunk->textBytes += static_cast<long long>(size);
        start = feed + 1;
    }
    chunk->tail = std::string_view(lastFeed + 1, static_cast<size_t>(end - (lastFeed + 1)));
}

const char* JoinLineInPlace(std::span<const std::string_view> parts)
{
    size_t size = 0;
    size_t room = 0;  // the unused bytes between the parts
    const char* previousEnd = nullptr;
    for (const std::string_view& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (previousEnd != nullptr) {
            if (part.data() < previousEnd) {
                return nullptr;
            }
            room += static_cast<size_t>(part.data() - previousEnd);
        }
        size += part.size();
        previousEnd = part.data() + part.size();
    }
    const size_t lengthBytes = LineArena::LengthBytes(size);
    if (previousEnd == nullptr || room < lengthBytes) {
        return nullptr;
    }
    // The parts' bytes were read into memory the caller owns and may write. The last part
    // moves first, so no part is overwritten before it has moved.
    char* end = const_cast<char*>(previousEnd);
    for (size_t i = parts.size(); i > 0; --i) {
        const std::string_view part = parts[i - 1];
        if (!part.empty()) {
            end -= part.size();
            memmove(end, part.data(), part.size());
        }
    }
    char* stored = end - lengthBytes;
    LineArena::WriteLength(stored, size);
    return stored;
}
