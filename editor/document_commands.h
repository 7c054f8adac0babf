#pragma once

#include <string_view>

class Document;

// The document's command set. A DocView hands every command it does not handle itself to
// HandleDocumentCommand; key bindings, menus, the command line, macros and scripts therefore
// edit with one vocabulary. The other operations here are also called directly: typing by the
// view, saving, language selection and loading by the document manager, text insertion and
// selection deletion by the find bar.
//
// The view effects (cursor margin) go through doc.m_view and the messages through g_statusBar;
// either may be null, and the effect is then skipped. Settings come from g_prefsManager, which
// must exist.

// Runs `command` (compared ignoring case) with its `arguments` (may be null) on the document.
// Names beginning with "Cursor", "Get" or "Set" are looked up by the rest of the name. Answers
// null for a command that matches no row (a "Cursor" name included), g_nothing when done
// without a value (any other "Get" or "Set" name included), or a new character array for a
// value, which the caller frees with DeleteCommandResult. A command that takes the cursor off
// a line Enter indented and left blank takes that indentation away (editor/auto_indent.h).
char* HandleDocumentCommand(Document& doc, const char* sender, const char* command,
                            const char* arguments);

// Whether HandleDocumentCommand has a row for the command: unlike running it, a "Get" or "Set"
// name that matches no row is not handled.
bool DocumentHandlesCommand(const char* command);

// Types one character at the cursor: Backspace (8), Tab (9), Enter (13, keeping the line's
// indentation) and any other character, over the selection, in overwrite mode or on every line
// of a column cursor. DEL (127) does nothing; the "Delete" command removes text.
void InsertChar(Document& doc, char c);

// Types text from the keyboard, which is UTF-8, character by character as InsertChar does. A
// UTF-8 document takes its bytes as they are; a Windows-1252 document takes each character's
// byte, and refuses the whole text with a status bar error when a character has none.
void TypeText(Document& doc, std::string_view text);

// Inserts the text at the cursor, the cursor following it; in column mode the text's lines go
// below each other at the cursor's index. CR LF counts as one line break. Joins an open undo
// group.
void InsertText(Document& doc, const char* text);

// Deletes the selection (the character at the cursor when there is none) and leaves the cursor
// at its start. Joins an open undo group.
void DeleteSelection(Document& doc);

// Saves with the save-time conversions the language asks for. Reports success on the status bar
// and failure in a message box that says why; answers whether the file was written.
bool SaveDocument(Document& doc);

// Selects the language named (ignoring case) from the languages read at start-up; "none" removes
// the language. Any other name changes nothing.
void SetDocumentLanguage(Document& doc, const char* name);

// Loads the file into a new document, showing a progress box when it takes longer than 0.2 s,
// in which Escape stops the load. Picks the language from the path once reading has started.
// False when the file could not be opened or read, or the user stopped the load: the caller then
// discards the document.
bool LoadDocumentWithProgress(Document& doc, const char* path);
