#pragma once

#include <string>

class Document;

// The selection as text.

// To the clipboard, lines joined by CR LF. In column mode every line holds exactly the block's
// screen columns, a tab giving one space for each column of it inside the block and a line's
// missing end giving spaces. Nothing without a selection.
void CopySelection(Document& doc);

// What CopySelection places, in UTF-8 whatever the document's encoding; false without a
// selection.
bool GetSelectionAsUtf8(Document& doc, std::string* text);

// The selected text from its start to its end, lines joined by "\n"; false without a selection.
bool GetSelectedText(Document& doc, std::string* text);
