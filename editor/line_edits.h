#pragma once

class Document;

// Edits on whole lines: the lines of the selection (a selection that ends at a line's start
// leaves that line out), or the cursor's line when nothing is selected. Each is one undo step,
// and the cursor and the selection stay on the text they were on.

// Comments the lines with the language's line-comment marker and a space, put at the
// indentation of the least indented of them, or, when every one of them is already commented
// so, takes the marker and one space after it away. Blank lines are left alone; nothing without
// a marker.
void ToggleCommentLines(Document& doc);
// UnindentBlock on a selection; otherwise the cursor's line loses a leading tab, or else up to
// a tab size of leading spaces.
void UnindentLines(Document& doc);
// Puts a copy of the lines below them; the cursor and the selection go to the copy.
void DuplicateLines(Document& doc);
// Swaps the lines with the line above (direction -1) or below (+1); nothing at the document's
// edge.
void MoveLines(Document& doc, int direction);
// Selects the lines whole, from the start of the first to the start of the line after the last
// (on the last line, to its end).
void SelectLines(Document& doc);
// Selects line y whole, up to the start of the next line (on the last line, to its end).
void SelectWholeLine(Document& doc, int y);
