#pragma once

// What the find bar writes a find or replace in files into: the results view named
// "SearchResultsView" answers to it. Lines carry the file and line (from 1) a click goes to;
// a line without a place has a null path and line number -1.
class SearchResultsSink
{
public:
    virtual ~SearchResultsSink() = default;
    virtual void Clear() = 0;
    virtual void AddLine(const char* text, const char* path, int lineNumber) = 0;
    virtual void SetCursor(int x, int line, bool select) = 0;
};
