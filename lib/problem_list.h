#pragma once

#include <string>
#include <vector>

// The problems met in one file, reported together once the file has been read or written: a
// file with five hundred bad lines gives one message that names the first few, not five
// hundred boxes one after the other.
class ProblemList
{
public:
    // The complaint about one line or entry, worded for the user.
    void Add(std::string text);
    int Count() const { return m_count; }

    // The first few complaints, each on lines of its own, then how many more there were;
    // empty when there were none.
    std::string Text() const;
    // Text() in one warning box; nothing when there were no problems.
    void Warn() const;

private:
    std::vector<std::string> m_first;
    int m_count = 0;
};

// A line or name as a message quotes it: at most 60 characters, "..." standing for the rest.
std::string Excerpt(const std::string& text);
