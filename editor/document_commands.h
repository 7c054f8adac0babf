#pragma once

class Document;

// The Document's command handler: cursor movement, selection, typing, clipboard, indentation,
// comments, undo, saving and the rest of the editing vocabulary. Answers null for a command it
// does not know, g_nothing when done, or a new result the caller frees.
char* HandleDocumentCommand(Document& document, const char* sender, const char* command,
                            const char* arguments);

// Typing one character at the cursor, as the keyboard delivers it: backspace (8), tab (9) and
// enter (13) included, in overwrite mode and with a column cursor too.
void InsertChar(Document& document, char character);
