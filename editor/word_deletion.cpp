/*
 * Deletes a word by letting a cursor movement find its far end, then selecting from there back to
 * the old position and deleting that selection.
 */
#include "editor/word_deletion.h"

#include "document/document.h"
#include "editor/cursor_movement.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"

namespace {

void DeleteWord(Document& doc, void (*move)(Document&, bool))
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (doc.m_selecting && doc.GetSelectionBlock(&x1, &y1, &x2, &y2, GetTabSize(doc))) {
        DeleteSelection(doc);
        return;
    }
    const int x = doc.m_cursorX;
    const int y = doc.m_cursorY;
    // The text between the two positions as a stream, even in column mode.
    const bool columnMode = doc.m_columnMode;
    doc.m_columnMode = false;
    doc.SetCursor(x, y, false);
    move(doc, false);
    // At an end of the document the movement may go nowhere, and then nothing is deleted.
    // Otherwise the cursor returns to its old place with the selection on.
    if (doc.m_cursorX != x || doc.m_cursorY != y) {
        doc.SetCursor(x, y, true);
        DeleteSelection(doc);
    }
    doc.m_columnMode = columnMode;
}

}  // namespace

void DeleteWordLeft(Document& doc)
{
    DeleteWord(doc, CursorWordLeft);
}

void DeleteWordRight(Document& doc)
{
    DeleteWord(doc, CursorWordRight);
}
