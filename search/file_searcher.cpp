#include "search/file_searcher.h"

#include "lib/regex.h"
#include "lib/utf8.h"
#include "search/search_pattern.h"

#include <cstdint>
#include <cstring>

size_t CountByte(const char* data, size_t length, char byte)
{
    // Eight bytes at a time: a byte of x is zero exactly where the data holds `byte`; `zero`
    // has the top bit of exactly those bytes set, and the multiplication sums the bits.
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    const uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
    size_t count = 0;
    size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        const uint64_t x = word ^ pattern;
        const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        count += static_cast<size_t>(((zero >> 7) * kOnes) >> 56);
    }
    for (; at < length; ++at) {
        count += data[at] == byte ? 1 : 0;
    }
    return count;
}

bool FileSearcher::Open(const char* path)
{
    m_chunk = std::string_view();
    m_position = 0;
    m_error.clear();
    m_lineByLine = false;
    m_countedTo = 0;
    m_lineNumber = 1;
    m_matchCount = 0;
    m_line = std::string_view();
    m_path = path;
    m_utf8 = false;
    m_started = false;
    if (!m_reader.Open(path)) {
        m_error = m_reader.ErrorText();
        return false;
    }
    return true;
}

bool FileSearcher::FirstChunk(const SearchPattern& pattern, bool wholeWord)
{
    m_started = true;
    if (!m_reader.Next(&m_chunk)) {
        return false;
    }
    // A "k" or an "s" found caselessly needs the encoding only where the file may hold their
    // non-ASCII partners; a larger file is read through as it is for any other such search.
    const bool partners =
        pattern.FoldsBeyondAscii() && (!m_reader.AtEnd() || HoldsNonAsciiCasePartner(m_chunk));
    if (!(m_mustKnowEncoding || pattern.DependsOnEncoding(wholeWord) || partners) ||
        !IsValidUtf8(m_chunk)) {
        return true;
    }
    // Most files are one piece. A larger one is read through to its end first, and from its
    // start again: a byte that is not UTF-8 anywhere makes the whole file single bytes.
    if (m_reader.AtEnd()) {
        m_utf8 = true;
        return true;
    }
    std::string_view piece;
    bool valid = true;
    do {
        if (!m_reader.Next(&piece)) {
            return false;
        }
        valid = IsValidUtf8(piece);
    } while (valid && !piece.empty() && !(m_stop && *m_stop));
    m_utf8 = valid;
    return m_reader.Open(m_path.c_str()) && m_reader.Next(&m_chunk);
}

bool FileSearcher::NextChunk(const SearchPattern& pattern, bool wholeWord)
{
    // The lines of the piece before count only when another piece follows, so that a file
    // read in one piece is counted only up to its matches.
    const size_t lines = m_chunk.size() > m_countedTo
                             ? CountByte(m_chunk.data() + m_countedTo, m_chunk.size() - m_countedTo, '\n')
                             : 0;
    if (m_stop && *m_stop) {
        m_chunk = std::string_view();
    } else if (!(m_started ? m_reader.Next(&m_chunk) : FirstChunk(pattern, wholeWord))) {
        m_error = m_reader.ErrorText();
        m_chunk = std::string_view();
    }
    if (!m_chunk.empty()) {
        m_lineNumber += static_cast<int>(lines);
    }
    m_position = 0;
    m_countedTo = 0;
    m_lineByLine = false;
    return !m_chunk.empty();
}

void FileSearcher::CountLinesTo(size_t to)
{
    if (to > m_countedTo) {
        m_lineNumber += static_cast<int>(CountByte(m_chunk.data() + m_countedTo, to - m_countedTo, '\n'));
        m_countedTo = to;
    }
}

int FileSearcher::NextMatchingLine(const SearchPattern& pattern, bool wholeWord, size_t* start,
                                   size_t* end, int* offsets)
{
    const char* data = m_chunk.data();
    while (m_position < m_chunk.size()) {
        long candidate = static_cast<long>(m_position);
        if (!m_lineByLine) {
            candidate = pattern.FindCandidate(m_chunk, m_position, m_utf8);
            if (candidate < 0) {
                // The quick search gave up (a limit over many lines at once): every line of
                // the piece is tried on its own instead.
                m_lineByLine = true;
                candidate = static_cast<long>(m_position);
            }
        }
        const size_t at = static_cast<size_t>(candidate);
        if (at >= m_chunk.size()) {
            m_position = m_chunk.size();
            return 0;
        }
        const void* before = at > m_position ? memrchr(data + m_position, '\n', at - m_position) : nullptr;
        const size_t lineStart = before ? static_cast<size_t>(static_cast<const char*>(before) - data) + 1 : m_position;
        const void* after = std::memchr(data + at, '\n', m_chunk.size() - at);
        size_t lineEnd = after ? static_cast<size_t>(static_cast<const char*>(after) - data) : m_chunk.size();
        m_position = after ? lineEnd + 1 : m_chunk.size();
        if (after && lineEnd > lineStart && data[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        if (!offsets && pattern.CandidatesAreMatches(wholeWord, m_utf8)) {
            *start = lineStart;
            *end = lineEnd;
            return 1;
        }
        int ignored[Regex::kOffsetCount];
        const int result = pattern.MatchLine(m_chunk.substr(lineStart, lineEnd - lineStart), 0,
                                             offsets ? offsets : ignored, wholeWord, m_utf8);
        if (result != 0) {
            *start = lineStart;
            *end = lineEnd;
            return result;
        }
    }
    return 0;
}

bool FileSearcher::FindMatch(const SearchPattern& pattern, bool wholeWord)
{
    if (!m_error.empty()) {
        return false;
    }
    while (true) {
        if (m_position >= m_chunk.size() && !NextChunk(pattern, wholeWord)) {
            return false;
        }
        size_t start = 0;
        size_t end = 0;
        const int result = NextMatchingLine(pattern, wholeWord, &start, &end, nullptr);
        if (result < 0) {
            m_error = Regex::MatchErrorText(result);
            return false;
        }
        if (result > 0) {
            CountLinesTo(start);
            m_line = m_chunk.substr(start, end - start);
            ++m_matchCount;
            return true;
        }
    }
}
