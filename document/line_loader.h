#pragma once

#include "system/regular_file.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// Reads a file as raw bytes (no newline translation) and splits it into lines at line feeds.
// A carriage return just before a line feed belongs to the line ending, which tells the
// document's style: the last line ending read decides it.
class LineLoader
{
public:
    // LineUnfinished: a buffer's worth of a long line was read and the line goes on; the next
    // call carries on with it. A line as long as the file is read in bounded steps, so the
    // caller keeps its time slices.
    enum Result { LineRead, LineUnfinished, EndOfFile, ReadError };
    enum Ending { NoEnding, UnixEnding, DosEnding };

    // False, with the reason in `error`, when the path is not a regular file that can be
    // opened for reading.
    bool Open(const char* path, std::string* error);

    // Reads the next line and hands its text to `takeLine`. At the end of the file the text
    // after the last line feed, empty or not, is the last line. The text is only valid during
    // the call.
    template <typename TakeLine>
    Result ReadLine(TakeLine&& takeLine);

    // Goes on reading at `offset`, with `partial` the start of the line being read there.
    void ContinueAt(long long offset, std::string_view partial);
    FILE* File() const { return m_file.get(); }

    // The ending of the line just read.
    Ending LastEnding() const { return m_lastEnding; }
    long long BytesConsumed() const { return m_consumed; }
    long long FileSize() const { return m_stamp.m_size; }
    // The version of the file that was opened.
    const FileStamp& Stamp() const { return m_stamp; }

private:
    bool Refill();

    static constexpr size_t kBufferSize = 65536;
    OwnedFile m_file;
    std::unique_ptr<char[]> m_buffer;
    size_t m_position = 0;
    size_t m_valid = 0;
    bool m_failed = false;
    long long m_consumed = 0;
    FileStamp m_stamp;
    std::string m_partial;  // a line that runs across a refill of the buffer
    bool m_continuing = false;  // the last call left a line unfinished in m_partial
    Ending m_lastEnding = NoEnding;
};

template <typename TakeLine>
LineLoader::Result LineLoader::ReadLine(TakeLine&& takeLine)
{
    if (!m_continuing) {
        m_partial.clear();
    }
    m_continuing = false;
    while (true) {
        if (m_position == m_valid && !Refill()) {
            if (m_failed) {
                return ReadError;
            }
            m_lastEnding = NoEnding;
            takeLine(std::string_view(m_partial));
            return EndOfFile;
        }

        const char* start = m_buffer.get() + m_position;
        const size_t available = m_valid - m_position;
        const void* found = memchr(start, '\n', available);
        if (!found) {
            m_partial.append(start, available);
            m_position = m_valid;
            m_consumed += static_cast<long long>(available);
            m_continuing = true;
            return LineUnfinished;
        }

        const size_t length = static_cast<size_t>(static_cast<const char*>(found) - start);
        m_position += length + 1;
        m_consumed += static_cast<long long>(length + 1);
        std::string_view line(start, length);
        if (!m_partial.empty()) {
            m_partial.append(start, length);
            line = m_partial;
        }
        // A carriage return before the line feed counts even when a refill fell between them.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            m_lastEnding = DosEnding;
        } else {
            m_lastEnding = UnixEnding;
        }
        takeLine(line);
        return LineRead;
    }
}
