#pragma once

class Document;

// The indentation Enter gives a new line stays only while the line is used: a line Enter
// indented that the cursor leaves blank, with nothing changed since, loses it again, so that no
// trailing spaces are left behind.

// Notes the cursor's line as just indented by Enter.
void NoteAutoIndent(Document& doc);
// Once the cursor is off the noted line: takes the indentation off it when it is blank and the
// text unchanged since the note, and forgets the note. Joins an open undo group.
void TrimLeftAutoIndent(Document& doc);
// Enter on the noted line, blank and unchanged: the line loses its indentation and the cursor
// goes to its start before the line is split. Joins an open undo group.
void TrimAutoIndentUnderCursor(Document& doc);
