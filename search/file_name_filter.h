#pragma once

#include "lib/regex.h"

#include <memory>
#include <string>
#include <vector>

// The File filter box's globs ("*.cpp;*.h *.txt"), each of which must match a whole file name,
// in any case. One filter belongs to one thread at a time.
class FileNameFilter
{
public:
    // Splits the text at ":", ";", "," and spaces. A glob that does not compile ("[") is typed
    // input: its message goes to *errors and it is left out. A glob longer than 999 characters
    // ends the list with "File name filter too long (1000 char limit)".
    void Set(const std::string& text, std::vector<std::string>* errors);
    // Whether some glob matches the whole name; an engine error counts as no match.
    bool Matches(const char* name) const;
    int Count() const { return static_cast<int>(m_globs.size()); }

private:
    std::vector<std::unique_ptr<Regex>> m_globs;
};
