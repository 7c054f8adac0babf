#pragma once

class Document;

// Deletes the selection when there is one; otherwise what CursorWordLeft (or CursorWordRight)
// would pass over: the word before the cursor with the white space after it, or the word at the
// cursor with the white space after it, word characters judged by the document's encoding. One
// undo step; joins an open undo group.
void DeleteWordLeft(Document& doc);
void DeleteWordRight(Document& doc);
