/*
 * Fills one fixed buffer for ReadLine from a file that Open must have opened first; a failed read
 * or seek is remembered, so later refills fail too.
 */
#include "document/line_loader.h"

#include <cstring>

bool LineLoader::Open(const char* path, std::string* error)
{
    m_file = OpenRegularFile(path, &m_stamp, error);
    if (!m_file) {
        return false;
    }
    m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    return true;
}

bool LineLoader::Refill()
{
    m_position = 0;
    if (m_failed) {
        m_valid = 0;
        return false;
    }
    m_valid = fread(m_buffer.get(), 1, kBufferSize, m_file.get());
    if (m_valid == 0 && ferror(m_file.get())) {
        m_failed = true;
    }
    return m_valid > 0;
}

void LineLoader::ContinueAt(long long offset, std::string_view partial)
{
    if (fseek(m_file.get(), static_cast<long>(offset), SEEK_SET) != 0) {
        m_failed = true;
    }
    // Equal position and count make the next ReadLine refill from the new offset.
    m_position = 0;
    m_valid = 0;
    m_consumed = offset;
    m_partial.assign(partial);
    m_continuing = true;
}
