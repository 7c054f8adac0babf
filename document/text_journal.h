#pragma once

#include <string_view>

// Told of every change to a document's text, after it is made, through the few primitives all
// editing, undo and redo come down to: replaying the same calls on the same text gives the
// same text, byte for byte. Line ending and encoding are read from the document when needed.
class TextJournal
{
public:
    virtual ~TextJournal() = default;
    // InsertNoUndo(x, y, c), with x as it was clamped to the line.
    virtual void Inserted(int x, int y, char c) = 0;
    // DeleteNoUndo(x, y) that removed a character or joined two lines.
    virtual void Deleted(int x, int y) = 0;
    // ReplaceNoUndo(x, y, length, text).
    virtual void Replaced(int x, int y, int length, std::string_view text) = 0;
};
