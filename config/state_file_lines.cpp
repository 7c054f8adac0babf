#include "config/state_file_lines.h"

#include <cctype>
#include <fstream>

bool IsLetterOrDigit(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // can be.
    return isalnum(static_cast<unsigned char>(c)) != 0;
}

bool ReadStateFileLines(const std::string& path, std::vector<std::string>* lines,
                        ProblemList* problems)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string line;
    int number = 0;
    for (;;) {
        // Taken a character at a time past the limit, so that a line of gigabytes is never
        // held whole.
        line.clear();
        bool tooLong = false;
        int c;
        while ((c = file.get()) != EOF && c != '\n') {
            if (line.size() <= kMaxStateFileLineLength) {
                line += static_cast<char>(c);
            } else {
                tooLong = true;
            }
        }
        if (c == EOF && line.empty() && !tooLong) {
            break;
        }
        ++number;
        // A line ending may carry more than one carriage return (a file converted to DOS
        // endings twice); none is part of the line, or each save would take one more away.
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (tooLong || line.size() > kMaxStateFileLineLength) {
            problems->Add("'" + path + "' line " + std::to_string(number) + " is longer than " +
                          std::to_string(kMaxStateFileLineLength) + " characters");
        } else {
            lines->push_back(line);
        }
        if (c == EOF) {
            break;
        }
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
