/*
 * Reads line-based state files and tells their entry lines from comments and blank lines.
 */
#include "config/state_file_lines.h"

#include <cctype>
#include <fstream>

bool IsLetterOrDigit(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // can be.
    return isalnum(static_cast<unsigned char>(c)) != 0;
}

bool ReadStateFileLines(const std::string& path, std::vector<std::string>* lines)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines->push_back(line);
    }
    return true;
}

bool IsCommentOrBlankLine(const std::string& line)
{
    // The first deciding character wins: "# a = 1" is a comment, "a = 1 # b" is not, and "---"
    // counts as blank.
    for (char c : line) {
        if (c == '#') {
            return true;
        }
        if (IsLetterOrDigit(c)) {
            return false;
        }
    }
    return true;
}
