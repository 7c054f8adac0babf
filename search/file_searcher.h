#pragma once

#include "search/line_chunk_reader.h"

#include <atomic>
#include <string>
#include <string_view>

class SearchPattern;

// Reads a file on disk and finds the lines in which a pattern matches, with their numbers as
// the editor shows them, however long the lines are. Large pieces of the file are searched at
// once; only the lines around a possible match are looked at one by one.
class FileSearcher
{
public:
    // Starts on a file; one searcher may go through many files in turn. False when the file
    // cannot be read; ErrorText says why.
    bool Open(const char* path);
    // The next line holding a match: true, and Line and LineNumber describe it. False at the
    // end of the file, or with ErrorText set when reading failed or the engine gave up on the
    // expression (its reason, "the expression needs too much backtracking").
    bool FindMatch(const SearchPattern& pattern, bool wholeWord);

    // A flag another thread may set to end the search at the next piece of the file, as if
    // the file ended there.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

    // The matching line without its line end, valid until the next FindMatch.
    std::string_view Line() const { return m_line; }
    // From 1.
    int LineNumber() const { return m_lineNumber; }
    int MatchCount() const { return m_matchCount; }
    // Whether the file's first 8 KiB hold a NUL byte; known once FindMatch has run.
    bool LooksBinary() const { return m_reader.LooksBinary(); }
    const std::string& ErrorText() const { return m_error; }

    // Whether the file is searched as UTF-8; known once FindMatch has run.
    bool IsUtf8() const { return m_utf8; }

protected:
    // Reads the next piece of the file; false at its end or on an error. Before the first, it
    // decides whether the file is searched as UTF-8: only when the pattern depends on it, and
    // then only when every byte of the file is valid UTF-8.
    bool NextChunk(const SearchPattern& pattern, bool wholeWord);
    // The next line from m_position on that holds a match, in the current piece only: its
    // start and the end of its text (before "\n" or "\r\n") and the engine's answer (0 when
    // there is none, negative on an error). m_position moves past the line. Without `offsets`
    // a candidate sure to match is not looked at again.
    int NextMatchingLine(const SearchPattern& pattern, bool wholeWord, size_t* start,
                         size_t* end, int* offsets);

    LineChunkReader m_reader;
    std::string m_path;
    bool m_utf8 = false;
    // Whether each file is looked at for its encoding even when the pattern does not need it.
    bool m_mustKnowEncoding = false;
    std::string_view m_chunk;
    size_t m_position = 0;  // a line start in m_chunk: where the search goes on
    std::string m_error;

private:
    // Reads the first piece into m_chunk and decides m_utf8; false at the end or on an error.
    bool FirstChunk(const SearchPattern& pattern, bool wholeWord);
    // Counts the lines from m_countedTo up to `to` into m_lineNumber.
    void CountLinesTo(size_t to);

    const std::atomic<bool>* m_stop = nullptr;
    bool m_lineByLine = false;  // the quick search gave up on this piece
    size_t m_countedTo = 0;     // the start of line m_lineNumber in m_chunk
    bool m_started = false;     // the first piece has been read
    int m_lineNumber = 1;
    int m_matchCount = 0;
    std::string_view m_line;
};

// How many bytes of data equal `byte`.
size_t CountByte(const char* data, size_t length, char byte);
