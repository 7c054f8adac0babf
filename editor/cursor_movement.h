#pragma once

class Document;

// The cursor commands. `extend` grows the selection from where it started (or from the old
// cursor); without it the selection ends. Every move but up and down forgets the screen column
// that a run of vertical moves keeps returning to.

// One line up (-1) or down (+1) at the remembered screen column, which the first move of a run
// takes from the cursor.
void CursorVertical(Document& doc, int direction, bool extend);
// One character; across a line break at a line's start or end; nothing at the document's ends.
void CursorLeft(Document& doc, bool extend);
void CursorRight(Document& doc, bool extend);
// To the start of the word before the cursor; from a line's start, to the end of the previous
// line.
void CursorWordLeft(Document& doc, bool extend);
// Past the word at the cursor and the white space after it; from a line's end, to the first
// non-blank character of the next line.
void CursorWordRight(Document& doc, bool extend);
// To the first non-blank character, or to index 0 when already there or the line is blank.
void CursorHome(Document& doc, bool extend);
void CursorEnd(Document& doc, bool extend);
void CursorTop(Document& doc, bool extend);
void CursorBottom(Document& doc, bool extend);
