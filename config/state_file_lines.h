#pragma once

#include "lib/hash_table.h"
#include "lib/problem_list.h"
#include "system/safe_file_writer.h"

#include <string>
#include <vector>

// The line-based files the editor keeps in the home folder: every line is kept (comments and
// blank lines included) so that a save can write the user's file back in its own order.

// No line of a state file is longer; a longer one is no line the editor wrote.
constexpr size_t kMaxStateFileLineLength = 65536;

// The file's lines without their line breaks (a carriage return before a line feed counts as
// part of the break), the last one even without a break. A line longer than
// kMaxStateFileLineLength is left out and named in `problems`. False when the file cannot be
// read.
bool ReadStateFileLines(const std::string& path, std::vector<std::string>* lines,
                        ProblemList* problems);

// A comment or blank line: no letter or digit before its first "#", or none at all.
bool IsCommentOrBlankLine(const std::string& line);

bool IsLetterOrDigit(char c);

// Writes a state file line by line, ending every line with a line break; it replaces the file
// whole or not at all.
class StateFileWriter
{
public:
    explicit StateFileWriter(const std::string& path)
        : m_writer(path.c_str())
    {
    }
    bool IsOpen() const { return m_writer.IsOpen(); }
    void WriteLine(const std::string& line)
    {
        m_writer.Write(line.data(), line.size());
        m_writer.Write("\n", 1);
    }
    bool Commit() { return m_writer.Commit(); }

private:
    SafeFileWriter m_writer;
};

// Marks every entry of a table as not yet written, before a save walks the file's lines.
template <class T>
void ClearWrittenMarks(HashTable<T*>& table)
{
    for (int slot = 0; slot < table.Size(); ++slot) {
        if (table.ValidIndex(slot)) {
            table.GetData(slot)->m_written = false;
        }
    }
}
