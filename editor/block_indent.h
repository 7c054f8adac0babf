#pragma once

class Document;

// Whole-line edits on the selected lines. A selection ending at index 0 of a line leaves that
// line out.

// Only for a selection that starts a line or spans lines: the selection grows to whole lines
// and each non-empty line gets a tab, or a tab size of spaces, at its start.
void IndentBlock(Document& doc);
// Each selected line loses a leading tab, or else up to a tab size of leading spaces; the
// selection then runs from its first line's start.
void UnindentBlock(Document& doc);
// Takes the language's line-comment marker (and one space after it) off the selected lines
// when the first of them starts with it, else puts the marker and a space before each of them.
void ToggleComment(Document& doc);
