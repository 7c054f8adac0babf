#pragma once

#include <cstdio>
#include <memory>

// Reads a configuration or state file one line at a time and splits each line into tokens.
// A "#" starts a comment that runs to the end of the line; "\#" stands for a literal "#". A token
// may be written in double quotes to hold separators; it keeps its quotes, and a quote after a
// backslash does not open or close one. A final line without a line break is still delivered.
// Lines are limited to 65536 characters; a longer one is cut, the rest of it passed over, and
// LineWasCut tells the caller, who decides what such a line means.
class TextFileReader {
public:
    explicit TextFileReader(const char* filename);

    bool IsOpen() const;

    // False, with an empty line, once the file has no more text (or could not be opened).
    bool ReadLine();

    // At most 15 characters are taken.
    void SetSeparators(const char* separators);

    // The next token of the current line, terminated in place; null when none is left.
    char* GetNextToken();
    bool HasMoreTokens() const;
    // Whether the current line was longer than the limit.
    bool LineWasCut() const { return m_lineCut; }

    // The current line from its next non-separator character on (an empty string when only
    // separators remain), or null when the line has been read to its end. Tokens are not consumed.
    char* GetRestOfLine();

    // Read by callers for their messages ("file, line n") and by tests.
    char m_separators[16];
    char m_filename[256];
    int m_tokenIndex = 0;
    int m_lineCapacity = 128;
    std::unique_ptr<char[]> m_line;  // m_lineCapacity + 1 characters
    int m_lineNum = 0;

    struct FileCloser {
        void operator()(FILE* file) const { fclose(file); }
    };
    std::unique_ptr<FILE, FileCloser> m_file;

private:
    bool m_lineCut = false;

    bool IsSeparator(char c) const;
    void GrowLine();
    void SkipRestOfPhysicalLine();
    void CleanLine();
};
