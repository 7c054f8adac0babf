#pragma once

#include <string>
#include <vector>

// The line-based files the editor keeps in the home folder: every line is kept (comments and
// blank lines included) so that a save can write the user's file back in its own order.

// The file's lines without their line breaks (a carriage return before a line feed counts as
// part of the break), the last one even without a break. False when the file cannot be read.
bool ReadStateFileLines(const std::string& path, std::vector<std::string>* lines);

// A comment or blank line: no letter or digit before its first "#", or none at all.
bool IsCommentOrBlankLine(const std::string& line);

bool IsLetterOrDigit(char c);
