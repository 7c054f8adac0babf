#pragma once

#include "document/line_chunk.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

class Thread;

// Reads a file's first `size` bytes in stretches of a fixed length, each straight into its place
// in one block, and splits each into lines there (SplitLineChunk). Worker threads do the reading
// and splitting ahead of the caller, each stretch with its own positioned read, while the caller
// takes the stretches in order; without workers the caller's own thread does it as it asks.
// Workers run at most a few stretches ahead, so the lines waiting to be taken stay few. The
// destructor stops and joins them; the block goes with the reader unless taken.
class ChunkedFileReader
{
public:
    enum class State { Pending, Split, ReadFailed, OutOfMemory };
    struct Chunk {
        State state = State::Pending;
        size_t bytesRead = 0;  // fewer than asked for when the file ended early
        LineChunk lines;
    };

    // `file` must stay open while the reader lives. Throws std::bad_alloc when the block cannot
    // be had; starts fewer workers (maybe none) when the system refuses threads.
    ChunkedFileReader(FILE* file, long long size, size_t chunkBytes, int workers);
    ~ChunkedFileReader();
    ChunkedFileReader(const ChunkedFileReader&) = delete;
    ChunkedFileReader& operator=(const ChunkedFileReader&) = delete;

    int ChunkCount() const { return m_chunkCount; }
    size_t ChunkBytes(int index) const;
    // Once the valid text found so far rules out UTF-8, later stretches are not checked.
    void StopCheckingUtf8();

    // Chunk `index`, the one after the last released, once split, or null when it is not after
    // `seconds` of waiting.
    Chunk* Wait(int index, double seconds);
    // The caller is done with chunk `index` (its lines are taken); a worker may use its slot.
    void Release(int index);

    // The block the lines live in; once taken, the reader must not be asked for more chunks.
    std::unique_ptr<char[]> TakeBlock();

private:
    static void WorkerMain(void* reader);
    void Work();
    void Split(int index, Chunk* chunk, bool checkUtf8);
    Chunk& Slot(int index) { return m_slots[static_cast<size_t>(index) % m_slots.size()]; }

    FILE* m_file;
    long long m_size;
    size_t m_chunkBytes;
    size_t m_stride;  // a chunk's bytes in the block: its length and its slack
    int m_chunkCount;
    std::unique_ptr<char[]> m_block;

    std::mutex m_mutex;
    std::condition_variable m_workWaits;  // a slot came free, or the reader stops
    std::condition_variable m_callerWaits;  // a chunk was split
    std::vector<Chunk> m_slots;
    int m_nextToClaim = 0;
    int m_released = 0;  // chunks before this one are taken; their slots may be reused
    bool m_stopping = false;
    bool m_checkUtf8 = true;
    std::vector<std::unique_ptr<Thread>> m_workers;
};
