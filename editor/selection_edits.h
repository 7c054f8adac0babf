#pragma once

class Document;

// Clipboard and replacement edits on the selection (InsertText and DeleteSelection, which other
// parts call too, are declared in editor/document_commands.h).

// Copy, then delete the selection; nothing without one.
void CutSelection(Document& doc);
// The clipboard's text over the selection, as one undo step. In column mode the cursor ends at
// the top-left of the pasted block.
void Paste(Document& doc);
// The text (may be null) over the selection, as stream text even in column mode; one undo step.
void ReplaceSelection(Document& doc, const char* text);
