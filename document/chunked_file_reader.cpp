/*
 * Reads a file in stretches of equal size, the last perhaps shorter, and splits each into lines,
 * on worker threads where there are some. Workers claim indexes in rising order, fill their part
 * of one shared block without the lock, then set the chunk's state and wake the caller. The caller
 * goes through the chunks in order, calling Wait and then Release, which lets workers claim
 * further ahead. TakeBlock ends the work and hands the text over.
 */
#include "document/chunked_file_reader.h"

#include "system/regular_file.h"
#include "system/threads.h"

#include <algorithm>
#include <chrono>
#include <new>

ChunkedFileReader::ChunkedFileReader(FILE* file, long long size, size_t chunkBytes, int workers)
    : m_file(file), m_size(size), m_chunkBytes(chunkBytes),
      m_stride(chunkBytes + LineChunkSlack(chunkBytes)),
      m_chunkCount(static_cast<int>((size + static_cast<long long>(chunkBytes) - 1) /
                                    static_cast<long long>(chunkBytes)))
{
    // An empty file needs no block and no workers, just one slot.
    if (m_chunkCount == 0) {
        m_slots.resize(1);
        return;
    }
    // The last chunk may be short, so it gets slack for its own length instead of a full stride.
    const size_t last = ChunkBytes(m_chunkCount - 1);
    m_block = std::make_unique_for_overwrite<char[]>(
        static_cast<size_t>(m_chunkCount - 1) * m_stride + last + LineChunkSlack(last));
    workers = std::clamp(workers, 0, m_chunkCount);
    // Two stretches a worker ahead keep every worker busy while the caller takes one.
    m_slots.resize(static_cast<size_t>(workers) * 2 + 1);
    // Workers hold pointers into m_slots, so it must not be resized once the first thread starts.
    m_workers.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        ThreadHandle worker = StartThread(WorkerMain, this);
        if (!worker) {
            // Fewer threads than asked for will do; with none, Wait does the splitting.
            break;
        }
        m_workers.push_back(std::move(worker));
    }
}

ChunkedFileReader::~ChunkedFileReader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_workWaits.notify_all();
    m_workers.clear();
}

size_t ChunkedFileReader::ChunkBytes(int index) const
{
    // With 10 bytes in chunks of 4, index 2 starts at 8 and holds 2 bytes.
    const long long start = static_cast<long long>(index) * static_cast<long long>(m_chunkBytes);
    return static_cast<size_t>(std::min(static_cast<long long>(m_chunkBytes), m_size - start));
}

void ChunkedFileReader::StopCheckingUtf8()
{
    // Chunks already claimed keep the setting they were claimed with.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_checkUtf8 = false;
}

void ChunkedFileReader::WorkerMain(void* reader)
{
    static_cast<ChunkedFileReader*>(reader)->Work();
}

void ChunkedFileReader::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        // The window keeps a worker off slots the caller still uses: with 9 slots and 3 chunks
        // released, the highest index that can be claimed is 11.
        m_workWaits.wait(lock, [this] {
            return m_stopping || m_nextToClaim == m_chunkCount ||
                   m_nextToClaim < m_released + static_cast<int>(m_slots.size());
        });
        if (m_stopping || m_nextToClaim == m_chunkCount) {
            return;
        }
        const int index = m_nextToClaim++;
        Chunk* chunk = &Slot(index);
        const bool checkUtf8 = m_checkUtf8;
        lock.unlock();
        Split(index, chunk, checkUtf8);
        lock.lock();
        m_callerWaits.notify_all();
    }
}

// Called without the lock: until its state says otherwise, the chunk is this thread's alone.
void ChunkedFileReader::Split(int index, Chunk* chunk, bool checkUtf8)
{
    char* at = m_block.get() + static_cast<size_t>(index) * m_stride;
    const long long offset = static_cast<long long>(index) * static_cast<long long>(m_chunkBytes);
    const long long got = ReadFileAt(m_file, at, ChunkBytes(index), offset);
    State state = State::Split;
    if (got < 0) {
        state = State::ReadFailed;
    } else {
        // A read may come back short; only the bytes that arrived are split.
        chunk->bytesRead = static_cast<size_t>(got);
        try {
            SplitLineChunk(at, chunk->bytesRead, checkUtf8, &chunk->lines);
        } catch (const std::bad_alloc&) {
            // Passed on as a state, because an exception on a worker would not reach the caller.
            state = State::OutOfMemory;
        }
    }
    // Setting the state under the lock also makes the lines and byte count visible to the caller
    // that sees it.
    std::lock_guard<std::mutex> lock(m_mutex);
    chunk->state = state;
}

ChunkedFileReader::Chunk* ChunkedFileReader::Wait(int index, double seconds)
{
    Chunk* chunk = &Slot(index);
    // Without workers the chunk is split on the calling thread and `seconds` plays no part; a
    // repeated call finds it done.
    if (m_workers.empty()) {
        if (chunk->state == State::Pending) {
            Split(index, chunk, m_checkUtf8);
        }
        return chunk;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool split = m_callerWaits.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return chunk->state != State::Pending;
    });
    // Null means only that time ran out, so the caller can ask again; a failed read comes back as
    // a chunk with its state.
    return split ? chunk : nullptr;
}

void ChunkedFileReader::Release(int index)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Slot(index).state = State::Pending;
        // Counts every chunk up to `index` as released, so releases must go in order, and the
        // chunk must not be used afterwards.
        m_released = index + 1;
    }
    m_workWaits.notify_all();
}

std::unique_ptr<char[]> ChunkedFileReader::TakeBlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_workWaits.notify_all();
    // A worker may still be writing into the block, so the workers go before it is handed over.
    // Chunks not yet claimed stay unread.
    m_workers.clear();
    return std::move(m_block);
}
