#pragma once

#include "document/chunked_file_reader.h"
#include "document/document_line.h"
#include "document/line_loader.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LineArena;

// Loading one file into lines, a time slice at a time. The file's bytes up to the size it had
// when opened are read by a ChunkedFileReader and split in place; the lines that cross from
// one stretch into the next are joined here. Should the file have grown meanwhile, the rest is
// read line by line, and only as far as the memory that was free allows. The lines come out in
// order through `append`; their text lives in the arena once the load is finished.
class FileLoad
{
public:
    enum class Step { Going, Finished, Failed };

    // False, with the reason in `error`, when the file cannot be opened or cannot fit in
    // `memoryAvailable` bytes (-1: unknown). Throws std::bad_alloc when the file's block cannot
    // be had.
    bool Open(const char* path, long long memoryAvailable, std::string* error);

    using Append = std::function<void(std::span<const DocumentLine>)>;
    // Hands on lines until `deadline` (GetHighResTime) or the end. After Finished the text's
    // block belongs to `arena`; after Failed, Error() says why. Throws std::bad_alloc.
    Step Continue(double deadline, LineArena& arena, const Append& append);

    const std::string& Error() const { return m_error; }
    long long FileSize() const { return m_sequential.FileSize(); }
    long long BytesConsumed() const { return m_consumed; }
    const FileStamp& Stamp() const { return m_sequential.Stamp(); }
    // What the lines so far tell: every line UTF-8, the last line ending's style.
    bool IsUtf8() const { return m_utf8; }
    LineLoader::Ending LastEnding() const { return m_lastEnding; }
    long long TextBytes() const { return m_textBytes; }

private:
    Step TakeChunk(ChunkedFileReader::Chunk& chunk, LineArena& arena, const Append& append);
    // The line being joined from the stretches' ends is complete; `ended` when a line feed
    // ended it, which makes a carriage return before it part of the ending.
    void FinishOpenLine(bool ended, LineArena& arena, const Append& append);
    void AppendText(std::string_view text, LineArena& arena, const Append& append);
    Step ContinueSequential(double deadline, LineArena& arena, const Append& append);
    Step Finish(LineArena& arena);
    Step Fail(std::string reason);

    LineLoader m_sequential;  // owns the file; reads what the file grew by
    std::unique_ptr<ChunkedFileReader> m_reader;
    int m_nextChunk = 0;
    bool m_shortChunk = false;  // a stretch ended early: the file shrank, and ends there
    bool m_readingOn = false;  // past the size the file had when opened
    std::vector<std::string_view> m_openLine;  // in the block, in order
    long long m_memoryAvailable = -1;
    long long m_consumed = 0;
    long long m_textBytes = 0;
    bool m_utf8 = true;
    LineLoader::Ending m_lastEnding = LineLoader::NoEnding;
    std::string m_error;
};

// The size of the stretches and how many threads read them, for tests that make stretches end
// inside the lines they care about. A chunk size of 0 restores the defaults; workers 0 reads
// on the caller's thread.
void SetFileLoadChunksForTesting(size_t chunkBytes, int workers);
