#pragma once

#include <memory>
#include <string>
#include <string_view>

// Reads a file in large pieces that end at line ends, so that every line arrives whole however
// long it is; the last piece may end without a line break. Bytes come as they are on disk.
class LineChunkReader
{
public:
    LineChunkReader() = default;
    ~LineChunkReader();
    LineChunkReader(const LineChunkReader&) = delete;
    LineChunkReader& operator=(const LineChunkReader&) = delete;

    // Starts on a file from its beginning; a reader may go through many files one after the
    // other, keeping its buffer. False with ErrorText set when the file cannot be opened for
    // reading or is not a regular file (a folder, a named pipe, a device).
    bool Open(const char* path);
    // The next piece of whole lines: empty at the end of the file. False on a read error or a
    // line too long to search, with ErrorText set.
    bool Next(std::string_view* chunk);
    // Whether every byte of the file has been handed out.
    bool AtEnd() const { return m_endOfFile && m_start == m_end; }
    // Whether the first 8 KiB of the file hold a NUL byte; known after the first Next.
    bool LooksBinary() const { return m_looksBinary; }
    const std::string& ErrorText() const { return m_error; }

private:
    bool Fill();
    void Grow();

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;  // not cleared first: every byte handed out was read
    size_t m_size = 0;
    size_t m_start = 0;  // the first byte not yet handed out
    size_t m_end = 0;    // one past the last byte read
    bool m_endOfFile = false;
    bool m_firstRead = true;
    bool m_looksBinary = false;
    std::string m_error;
};
