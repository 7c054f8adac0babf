/*
 * Replaces matches in two passes over the file. The first stops at the first matching line, so a
 * file without a match, or a binary one, is settled before a writer exists. The second reopens the
 * file and hands it to the writer piece by piece, with matching lines rebuilt in memory on the
 * way. Open must come before ReplaceAll, which reuses its path, and the commit is the last step,
 * so an earlier failure returns without it.
 */
#include "search/file_replacer.h"

#include "lib/regex.h"
#include "lib/utf8.h"
#include "search/replacement_expansion.h"
#include "search/search_pattern.h"
#include "system/safe_file_writer.h"

bool FileReplacer::Open(const char* path)
{
    // Hides the base's member of the same name; set first so that a failed open can name the file.
    m_path = path;
    if (!FileSearcher::Open(path)) {
        m_error = "Couldn't open file " + m_path;
        return false;
    }
    return true;
}

bool FileReplacer::SearchStopped(const std::string& reason)
{
    // The reason may be m_error itself: the whole text is built before it is assigned.
    m_error = "Search stopped in " + m_path + ": " + reason;
    return false;
}

bool FileReplacer::ReplaceInLine(const SearchPattern& pattern, std::string_view line, int result,
                                 int* offsets, const std::string& replacement, bool expand,
                                 bool wholeWord, std::string* out)
{
    const int length = static_cast<int>(line.size());
    int position = 0;
    std::string expanded;
    while (result != 0) {
        if (result < 0) {
            return SearchStopped(Regex::MatchErrorText(result));
        }
        ++m_replacements;
        // Offsets count from the start of the line, not from position, as each search gets the
        // whole line.
        out->append(line.data() + position, static_cast<size_t>(offsets[0] - position));
        if (!expand) {
            out->append(replacement);
        } else if (!ExpandReplacement(replacement, result, offsets, line.data(), &expanded,
                                      &m_error)) {
            return false;
        } else {
            out->append(expanded);
        }
        position = offsets[1];
        // An empty match takes the character after it along (a whole UTF-8 sequence in a
        // UTF-8 file), so that the next search starts past it and no place is replaced twice.
        if (offsets[0] == offsets[1] && position < length) {
            const size_t at = static_cast<size_t>(position);
            const int next =
                position + (m_utf8 ? DecodeUtf8(line.data() + at, line.size() - at).length : 1);
            out->append(line.data() + position, static_cast<size_t>(next - position));
            position = next;
        }
        // An empty match at the end moves nothing on, so another search could find it again
        // forever. With "x*" replaced by "-", "ab" becomes "-a", then "-a-b", and stops here at
        // position 2.
        if (position >= length) {
            break;
        }
        result = pattern.MatchLine(line, position, offsets, wholeWord, m_utf8);
    }
    out->append(line.data() + position, line.size() - static_cast<size_t>(position));
    return true;
}

bool FileReplacer::ReplaceAll(const SearchPattern& pattern, const std::string& typed,
                              bool expand, bool wholeWord,
                              const std::string& singleByteReplacement)
{
    m_replacements = 0;
    // Set before FindMatch, which settles the encoding when it reads the first piece.
    m_mustKnowEncoding = !singleByteReplacement.empty();
    if (!FindMatch(pattern, wholeWord)) {
        // No match and a failure both give false; only the error text tells them apart.
        return m_error.empty() || SearchStopped(m_error);
    }
    if (LooksBinary()) {
        m_skippedBinary = true;
        return true;
    }

    // Again from the start, this time copying every byte.
    if (!FileSearcher::Open(m_path.c_str())) {
        m_error = "Couldn't open file " + m_path;
        return false;
    }
    SafeFileWriter writer(m_path.c_str());
    const auto failedToWrite = [&] {
        m_error = "Couldn't replace in file " + m_path + ": " + writer.ErrorText();
        if (!writer.Failure().keptCopy.empty()) {
            m_error += ". The file may be incomplete: its old content is kept in " +
                       writer.Failure().keptCopy;
        }
        return false;
    };
    if (!writer.IsOpen()) {
        return failedToWrite();
    }
    std::string line;
    while (NextChunk(pattern, wholeWord)) {
        // Chosen inside the loop because m_utf8 is known only once NextChunk has read the first
        // piece.
        const std::string& replacement =
            m_utf8 || singleByteReplacement.empty() ? typed : singleByteReplacement;
        size_t copied = 0;
        size_t start = 0;
        size_t end = 0;
        int offsets[Regex::kOffsetCount];
        int result;
        while ((result = NextMatchingLine(pattern, wholeWord, &start, &end, offsets)) != 0) {
            line.clear();
            if (result < 0) {
                return SearchStopped(Regex::MatchErrorText(result));
            }
            if (!ReplaceInLine(pattern, m_chunk.substr(start, end - start), result, offsets,
                               replacement, expand, wholeWord, &line)) {
                return false;
            }
            if (!writer.Write(m_chunk.data() + copied, start - copied) ||
                !writer.Write(line.data(), line.size())) {
                return failedToWrite();
            }
            // The line end is left for the next write: in "ab\r\ncat\r\n" a match on "cat" has
            // start 4 and end 7, so "\r\n" is copied from 7 on.
            copied = end;
        }
        if (!writer.Write(m_chunk.data() + copied, m_chunk.size() - copied)) {
            return failedToWrite();
        }
    }
    // A read error ends the loop just as the end of the file does; committing then would lose the
    // unread rest.
    if (!m_error.empty()) {
        return SearchStopped(m_error);
    }
    if (m_replacements > 0 && !writer.Commit()) {
        return failedToWrite();
    }
    return true;
}
