#pragma once

#include "document/document_line.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// The lines of one stretch of a file, split in the memory the stretch was read into. Each line
// that starts and ends inside the stretch becomes a line as LineArena stores it, a length then
// the bytes, made in place: a short line's length takes the byte of the line feed before it, so
// most lines are never copied. The line the stretch starts inside of and the line it ends inside
// of are left as they were read, for whoever joins the stretches.
struct LineChunk {
    std::string_view head;  // up to the first line feed; all of it when there is none
    std::string_view tail;  // after the last line feed
    bool hasLineFeed = false;
    bool lastIsDos = false;  // the ending of the last of `lines`, when there are any
    bool valid = true;       // every byte of `lines` is UTF-8; false too when not checked
    long long textBytes = 0;  // the lengths of `lines` summed
    std::vector<DocumentLine> lines;
};

// The bytes after a stretch of `length` bytes that splitting it may write. A line of 128 bytes
// or more needs a longer length than the byte its line feed leaves, by at most one byte in 128:
// the rest of the stretch moves up first by a little, enough for most text, and should that run
// out, once more by as much as it could ever need.
constexpr size_t LineChunkSlack(size_t length)
{
    return length / 1024 + length / 128 + 32;
}

// Splits `length` bytes at `bytes`, after which LineChunkSlack(length) more bytes may be
// written, into `chunk`. UTF-8 is checked only when `checkUtf8`. Throws std::bad_alloc when
// the line list cannot grow.
void SplitLineChunk(char* bytes, size_t length, bool checkUtf8, LineChunk* chunk);

// Joins the parts of one line that runs across stretches into a line as LineArena stores it,
// where the parts lie: they move up against the end of the last one, closing the unused bytes
// between them, and the length goes before them. The parts must lie in this order in memory the
// caller may write, with nothing in use between them. Null, with nothing moved, when those
// bytes leave too little room for the length; the line must then be copied.
const char* JoinLineInPlace(std::span<const std::string_view> parts);
