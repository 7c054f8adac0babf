#include "search/line_chunk_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

constexpr size_t kFirstBufferSize = 256 * 1024;
constexpr size_t kKeptBufferSize = 16 * 1024 * 1024;
constexpr size_t kBinaryProbe = 8 * 1024;
// Offsets into a piece are ints for the expression engine.
constexpr size_t kLongestPiece = INT_MAX / 2;

std::string SystemErrorText(int error)
{
    return std::generic_category().message(error);
}

}  // namespace

LineChunkReader::~LineChunkReader()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool LineChunkReader::Open(const char* path)
{
    if (m_fd >= 0) {
        close(m_fd);
    }
    m_start = 0;
    m_end = 0;
    m_endOfFile = false;
    m_firstRead = true;
    m_looksBinary = false;
    m_error.clear();
    // A named pipe in a searched folder would block the open until something writes to it,
    // and a pipe or a device may never end: only regular files are read.
    m_fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_error = SystemErrorText(errno);
        return false;
    }
    struct stat status {};
    if (fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_error = S_ISDIR(status.st_mode) ? SystemErrorText(EISDIR) : "not a regular file";
        close(m_fd);
        m_fd = -1;
        return false;
    }
    // A buffer grown for one file's very long line is not kept for the next files.
    if (!m_buffer || m_size > kKeptBufferSize) {
        m_buffer = std::make_unique_for_overwrite<char[]>(kFirstBufferSize);
        m_size = kFirstBufferSize;
    }
    return true;
}

// Reads until the buffer is full or the file ends.
bool LineChunkReader::Fill()
{
    while (!m_endOfFile && m_end < m_size) {
        const ssize_t got = read(m_fd, m_buffer.get() + m_end, m_size - m_end);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_error = SystemErrorText(errno);
            return false;
        }
        if (got == 0) {
            m_endOfFile = true;
        }
        m_end += static_cast<size_t>(got);
    }
    return true;
}

bool LineChunkReader::Next(std::string_view* chunk)
{
    *chunk = std::string_view();
    if (m_fd < 0) {
        return false;
    }
    // What is left is the start of a line: it moves to the front, and the rest of the buffer
    // takes more of the file; a line that fills the whole buffer makes it grow.
    size_t searched = 0;
    while (true) {
        if (m_start > 0) {
            std::memmove(m_buffer.get(), m_buffer.get() + m_start, m_end - m_start);
            m_end -= m_start;
            searched -= std::min(searched, m_start);
            m_start = 0;
        }
        if (!Fill()) {
            return false;
        }
        if (m_firstRead) {
            m_firstRead = false;
            m_looksBinary = std::memchr(m_buffer.get(), 0, std::min(m_end, kBinaryProbe)) != nullptr;
        }
        if (m_endOfFile) {
            *chunk = std::string_view(m_buffer.get(), m_end);
            m_start = m_end;
            return true;
        }
        const char* data = m_buffer.get();
        const void* lastBreak = memrchr(data + searched, '\n', m_end - searched);
        if (lastBreak) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(lastBreak) - data) + 1;
            *chunk = std::string_view(data, length);
            m_start = length;
            return true;
        }
        if (m_size >= kLongestPiece) {
            m_error = "a line is too long to search";
            return false;
        }
        searched = m_end;
        Grow();
    }
}

void LineChunkReader::Grow()
{
    const size_t size = std::min(m_size * 2, kLongestPiece);
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(grown.get(), m_buffer.get(), m_end);
    m_buffer = std::move(grown);
    m_size = size;
}
