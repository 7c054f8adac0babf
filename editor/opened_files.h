#pragma once

#include <string>
#include <vector>

// The documents open at the end of a run, least recently used first, with their cursor lines.
struct OpenedFile {
    std::string m_path;
    int m_line = 0;  // from 0
};

// One "path, line" per line. A line starting with "#" is a comment; a "#" or "," inside a path
// is part of the path, since only the text after the last comma counts as the line, and only
// when it is a number. A missing file gives an empty list.
std::vector<OpenedFile> ReadOpenedFiles(const char* filePath);
// Replaces the file whole or not at all; false when it could not be written. A path with a line
// break or white space at either end would not read back the same: it is left out, with a
// warning.
bool WriteOpenedFiles(const char* filePath, const std::vector<OpenedFile>& files);
