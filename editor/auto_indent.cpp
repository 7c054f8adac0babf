/*
 * Remembers one freshly indented line and empties it if it is left blank. The note holds only
 * while the document's change count equals the one saved with it.
 */
#include "editor/auto_indent.h"

#include "document/document.h"
#include "editor/document_command_support.h"

namespace {

// The noted line, or -1 when there is none or the text has changed since.
int NotedLine(const Document& doc)
{
    return doc.m_autoIndentChangeCount == doc.m_changeCount ? doc.m_autoIndentLine : -1;
}

void Trim(Document& doc, int y)
{
    doc.m_autoIndentLine = -1;
    if (y < 0 || y >= doc.GetNumLines() || !doc.IsBlankLine(y)) {
        return;
    }
    const auto length = doc.GetLine(y).size();
    JoiningUndoGroup group(doc);
    // Deleting at 0 shifts the rest left, so repeating it for the length read beforehand empties
    // the line.
    for (size_t i = 0; i < length; ++i) {
        doc.Delete(0, y);
    }
    if (doc.m_cursorY == y) {
        doc.m_cursorX = 0;
    }
    if (doc.m_selectionStartY == y) {
        doc.m_selectionStartX = 0;
    }
}

}  // namespace

void NoteAutoIndent(Document& doc)
{
    doc.m_autoIndentLine = doc.m_cursorY;
    doc.m_autoIndentChangeCount = doc.m_changeCount;
}

void TrimLeftAutoIndent(Document& doc)
{
    const int y = NotedLine(doc);
    // A stale note is dropped, but a valid one is kept while the cursor is still on its line.
    if (y < 0) {
        doc.m_autoIndentLine = -1;
    } else if (doc.m_cursorY != y) {
        Trim(doc, y);
    }
}

void TrimAutoIndentUnderCursor(Document& doc)
{
    const int y = NotedLine(doc);
    if (y >= 0 && y == doc.m_cursorY) {
        Trim(doc, y);
    }
}
