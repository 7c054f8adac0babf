#pragma once

#include <string_view>

class Document;

// Edits on every line of a column selection over several lines. Typing over a non-empty block
// deletes it first and leaves a column cursor at its left edge over the same lines; typing,
// Backspace and Delete at a column cursor act on each line at the cursor index. A run of one
// kind of edit at the column cursor is one undo step, as a run of typing on one line is.

// A column-mode selection over two or more lines: a column cursor or a block.
bool HasColumnSelection(Document& doc);

// The undo step of one edit of a run: joins the run's step when the edit goes on where the
// last one of its kind ended, else starts a step (deleting a block first).
class ColumnEditStep
{
public:
    enum Kind { Typing = 1, Backspace, Delete };
    ColumnEditStep(Document& doc, Kind kind);
    ~ColumnEditStep();
    ColumnEditStep(const ColumnEditStep&) = delete;
    ColumnEditStep& operator=(const ColumnEditStep&) = delete;

private:
    Document& m_doc;
    Kind m_kind;
};

// Backspace (backwards) or Delete at a column cursor: the character before (or at) the cursor
// index goes on every line that has one, without joining lines, and Backspace moves the column
// cursor left. False, and nothing done, without a column cursor (a block is deleted as any
// selection is).
bool DeleteOnColumnLines(Document& doc, bool backwards);
