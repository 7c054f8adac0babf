/*
 * Parses the line from left to right, cutting off each part as it is recognised. The outputs are
 * written only once the whole line has matched, so they keep their values on false.
 */
#include "editor/traceback_link.h"

#include <cctype>

namespace {

bool Skip(std::string_view& text, std::string_view expected)
{
    if (text.substr(0, expected.size()) != expected) {
        return false;
    }
    text.remove_prefix(expected.size());
    return true;
}

}  // namespace

bool FindTracebackLink(std::string_view line, std::string* path, int* lineNumber)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    if (!Skip(line, "File \"")) {
        return false;
    }
    // The path runs to the last '"' before ", line": a path may hold quotes itself.
    const size_t end = line.rfind("\", line ");
    // An `end` of 0 is an empty path. The tests before line.front() also keep it from being called
    // on an empty view.
    if (end == std::string_view::npos || end == 0 || line.front() == '<') {
        return false;
    }
    std::string_view rest = line.substr(end);
    Skip(rest, "\", line ");
    int number = 0;
    size_t digits = 0;
    for (; digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]));
         ++digits) {
        // Checked before multiplying, so the result stays at or below 1000000009 and fits a 32-bit
        // int.
        if (number > 100000000) {
            return false;
        }
        number = number * 10 + (rest[digits] - '0');
    }
    rest.remove_prefix(digits);
    if (digits == 0 || !(rest.empty() || rest.front() == ',')) {
        return false;
    }
    *path = std::string(line.substr(0, end));
    *lineNumber = number;
    return true;
}
