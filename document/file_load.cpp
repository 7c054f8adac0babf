#include "document/file_load.h"

#include "document/line_arena.h"
#include "lib/hi_res_time.h"
#include "lib/utf8.h"
#include "system/regular_file.h"

#include <algorithm>
#include <thread>

namespace {

constexpr size_t kDefaultChunkBytes = 256 * 1024;
constexpr int kMostWorkers = 4;
constexpr int kLinesBetweenClockReads = 20;

size_t g_chunkBytes = kDefaultChunkBytes;
int g_workers = -1;  // -1: by the processors there are

int Workers()
{
    if (g_workers >= 0) {
        return g_workers;
    }
    // The caller's thread takes the lines while the workers split; it is one of the cores.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMostWorkers);
}

// The text, its line list and the views' copies take somewhat more than the file: a load may
// take a quarter more memory than the bytes it reads.
bool FitsInMemory(long long bytes, long long available)
{
    return available < 0 || bytes / 4 * 5 <= available;
}

std::string TooLargeForMemory(long long bytes, long long available)
{
    constexpr long long kMegabyte = 1024 * 1024;
    return "it is larger than the memory available: " + std::to_string(bytes / kMegabyte) +
           " MB, with " + std::to_string(available / kMegabyte) + " MB free";
}

}  // namespace

void SetFileLoadChunksForTesting(size_t chunkBytes, int workers)
{
    g_chunkBytes = chunkBytes == 0 ? kDefaultChunkBytes : chunkBytes;
    g_workers = chunkBytes == 0 ? -1 : workers;
}

bool FileLoad::Open(const char* path, long long memoryAvailable, std::string* error)
{
    if (!m_sequential.Open(path, error)) {
        return false;
    }
    // A file that cannot fit is refused before it takes the memory every other document
    // needs; one that grows while it is read is held to the same figure.
    m_memoryAvailable = memoryAvailable;
    if (!FitsInMemory(FileSize(), memoryAvailable)) {
        *error = TooLargeForMemory(FileSize(), memoryAvailable);
        return false;
    }
    // A file of one stretch is split at once, with no thread to start.
    const int workers = FileSize() > static_cast<long long>(g_chunkBytes) ? Workers() : 0;
    m_reader = std::make_unique<ChunkedFileReader>(m_sequential.File(), FileSize(), g_chunkBytes,
                                                   workers);
    return true;
}

FileLoad::Step FileLoad::Finish(LineArena& arena)
{
    if (std::unique_ptr<char[]> block = m_reader->TakeBlock()) {
        arena.AdoptBlock(std::move(block));
    }
    m_reader.reset();
    return Step::Finished;
}

FileLoad::Step FileLoad::Fail(std::string reason)
{
    m_error = std::move(reason);
    m_reader.reset();
    return Step::Failed;
}

FileLoad::Step FileLoad::Continue(double deadline, LineArena& arena, const Append& append)
{
    while (m_reader && m_nextChunk < m_reader->ChunkCount() && !m_shortChunk) {
        const double left = deadline - GetHighResTime();
        if (left < 0) {
            return Step::Going;
        }
        ChunkedFileReader::Chunk* chunk = m_reader->Wait(m_nextChunk, left);
        if (!chunk) {
            return Step::Going;
        }
        if (TakeChunk(*chunk, arena, append) == Step::Failed) {
            return Step::Failed;
        }
        m_reader->Release(m_nextChunk++);
    }
    if (m_readingOn) {
        return ContinueSequential(deadline, arena, append);
    }
    if (!m_shortChunk) {
        // Whatever the file grew by since it was opened is read on, line by line.
        char byte;
        const long long more = ReadFileAt(m_sequential.File(), &byte, 1, m_consumed);
        if (more < 0) {
            return Fail("it could not be read to its end");
        }
        if (more > 0) {
            std::string partial;
            for (const std::string_view part : m_openLine) {
                partial += part;
            }
            m_openLine.clear();
            m_sequential.ContinueAt(m_consumed, partial);
            m_readingOn = true;
            return ContinueSequential(deadline, arena, append);
        }
    }
    FinishOpenLine(false, arena, append);
    return Finish(arena);
}

FileLoad::Step FileLoad::TakeChunk(ChunkedFileReader::Chunk& chunk, LineArena& arena,
                                   const Append& append)
{
    if (chunk.state == ChunkedFileReader::State::ReadFailed) {
        return Fail("it could not be read to its end");
    }
    if (chunk.state == ChunkedFileReader::State::OutOfMemory) {
        return Fail("there is not enough memory for it");
    }
    m_consumed += static_cast<long long>(chunk.bytesRead);
    m_shortChunk = chunk.bytesRead < m_reader->ChunkBytes(m_nextChunk);
    const LineChunk& lines = chunk.lines;
    m_openLine.push_back(lines.head);
    if (!lines.hasLineFeed) {
        return Step::Going;
    }
    FinishOpenLine(true, arena, append);
    if (!lines.lines.empty()) {
        append(lines.lines);
        m_textBytes += lines.textBytes;
        m_lastEnding = lines.lastIsDos ? LineLoader::DosEnding : LineLoader::UnixEnding;
    }
    // Unchecked only once the text is known not to be UTF-8.
    if (m_utf8 && !lines.valid) {
        m_utf8 = false;
        m_reader->StopCheckingUtf8();
    }
    m_openLine.push_back(lines.tail);
    return Step::Going;
}

void FileLoad::FinishOpenLine(bool ended, LineArena& arena, const Append& append)
{
    if (ended) {
        // The carriage return may be the last byte of any part, the parts after it empty.
        m_lastEnding = LineLoader::UnixEnding;
        for (auto part = m_openLine.rbegin(); part != m_openLine.rend(); ++part) {
            if (!part->empty()) {
                if (part->back() == '\r') {
                    part->remove_suffix(1);
                    m_lastEnding = LineLoader::DosEnding;
                }
                break;
            }
        }
    }
    long long size = 0;
    for (const std::string_view part : m_openLine) {
        size += static_cast<long long>(part.size());
    }
    DocumentLine line;
    if (size > 0) {
        // A line that runs across stretches is joined where it was read, so a file of long
        // lines is not held twice; the copy is only for want of room for its length.
        const char* stored = m_openLine.size() > 1 ? JoinLineInPlace(m_openLine) : nullptr;
        if (stored == nullptr) {
            stored = arena.Store(m_openLine);
        }
        if (m_utf8 && !IsValidUtf8(LineArena::Read(stored))) {
            m_utf8 = false;
            if (m_reader) {
                m_reader->StopCheckingUtf8();
            }
        }
        line = DocumentLine::FromArena(stored);
    }
    m_openLine.clear();
    m_textBytes += size;
    append(std::span<const DocumentLine>(&line, 1));
}

void FileLoad::AppendText(std::string_view text, LineArena& arena, const Append& append)
{
    if (m_utf8 && !IsValidUtf8(text)) {
        m_utf8 = false;
    }
    const DocumentLine line = text.empty() ? DocumentLine() : DocumentLine::FromArena(arena.Store(text));
    m_textBytes += static_cast<long long>(text.size());
    append(std::span<const DocumentLine>(&line, 1));
}

FileLoad::Step FileLoad::ContinueSequential(double deadline, LineArena& arena,
                                            const Append& append)
{
    auto takeLine = [&](std::string_view text) { AppendText(text, arena, append); };
    while (GetHighResTime() <= deadline) {
        for (int i = 0; i < kLinesBetweenClockReads; ++i) {
            const LineLoader::Result result = m_sequential.ReadLine(takeLine);
            m_consumed = m_sequential.BytesConsumed();
            if (result == LineLoader::ReadError) {
                return Fail("it could not be read to its end");
            }
            // A file another program keeps writing to may never end.
            if (!FitsInMemory(m_consumed, m_memoryAvailable)) {
                return Fail(TooLargeForMemory(m_consumed, m_memoryAvailable));
            }
            if (result == LineLoader::LineUnfinished) {
                continue;
            }
            if (m_sequential.LastEnding() != LineLoader::NoEnding) {
                m_lastEnding = m_sequential.LastEnding();
            }
            if (result == LineLoader::EndOfFile) {
                return Finish(arena);
            }
        }
    }
    return Step::Going;
}
