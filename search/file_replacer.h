#pragma once

#include "search/file_searcher.h"

#include <string>

// Rewrites a file on disk with every match of a pattern replaced. The new text goes through
// the safe writer: the file is either wholly replaced or left exactly as it was, and outside
// the matches every byte stays as it was (line ends, a last line without a line break, NUL and
// high bytes). A file without a match, and a binary one, is never written.
class FileReplacer : public FileSearcher
{
public:
    // False with ErrorText "Couldn't open file " + path when it cannot be read.
    bool Open(const char* path);
    // Replaces every match, each with the replacement, expanded with the match's groups when
    // `expand` is set. True when done, also when nothing matched or the file is binary (then
    // untouched, see SkippedBinary). False with the file untouched and ErrorText set when
    // reading failed or the engine gave up on the expression ("Search stopped in " + path +
    // ": " + the reason), a back-reference is bad, or writing failed ("Couldn't replace in
    // file " + path + ": " + the reason).
    // A file that is not UTF-8 gets `singleByteReplacement` instead, unless that is empty.
    bool ReplaceAll(const SearchPattern& pattern, const std::string& replacement, bool expand,
                    bool wholeWord, const std::string& singleByteReplacement = std::string());
    int Replacements() const { return m_replacements; }
    // Whether a match was found in a binary file, which was then left alone.
    bool SkippedBinary() const { return m_skippedBinary; }

private:
    // Sets the message for a read or matching failure, with the reason; false.
    bool SearchStopped(const std::string& reason);
    // Writes one matching line, its matches replaced; the first match's offsets are known.
    bool ReplaceInLine(const SearchPattern& pattern, std::string_view line, int result,
                       int* offsets, const std::string& replacement, bool expand,
                       bool wholeWord, std::string* out);

    std::string m_path;
    int m_replacements = 0;
    bool m_skippedBinary = false;
};
