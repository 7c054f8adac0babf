#include "editor/selection_edits.h"

#include "document/document.h"
#include "editor/cursor_movement.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "editor/selection_text.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <string>

namespace {

// Each line of the block loses the characters between the block's screen columns. Where the
// left edge falls inside a tab, spaces stand in for the tab's columns left of the edge, so the
// text right of the block moves exactly to the edge.
void DeleteColumnBlock(Document& doc, int x1, int y1, int x2, int y2, int tabSize)
{
    const int from = doc.GetScreenColumn(x1, y1, tabSize);
    const int to = doc.GetScreenColumn(x2, y2, tabSize);
    for (int y = y1; y <= y2; ++y) {
        int start = 0;
        int end = 0;
        int tabColumnsBefore = 0;
        // A short line, or a block inside one tab, stays as it is.
        if (!doc.ColumnSpan(y, from, to, tabSize, &start, &end, &tabColumnsBefore)) {
            continue;
        }
        for (int x = start; x < end; ++x) {
            doc.Delete(start, y);
        }
        for (int i = 0; i < tabColumnsBefore; ++i) {
            doc.Insert(start, y, ' ');
        }
    }
}

// Lays the text down as a block: each of its lines at the cursor's index on the next document
// line. Lines the block needs below the document's end are added, so that no line of the block
// lands on another.
void InsertColumnText(Document& doc, const char* text)
{
    const int column = doc.m_cursorX;
    int y = doc.m_cursorY;
    int x = column;
    bool lineStart = true;
    int linesToAdd = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '\r') {
            continue;
        }
        if (*c == '\n') {
            if (linesToAdd == 0 && y < doc.GetNumLines() - 1) {
                ++y;
            } else {
                ++linesToAdd;
            }
            lineStart = true;
            continue;
        }
        for (; linesToAdd > 0; --linesToAdd) {
            doc.Insert(static_cast<int>(doc.GetLine(y).size()), y, '\n');
            ++y;
        }
        if (lineStart) {
            x = doc.CharStartX(column, y);
            lineStart = false;
        }
        doc.Insert(x++, y, *c);
    }
    MoveCursorTo(doc, column, y, false);
}

}  // namespace

void DeleteSelection(Document& doc)
{
    const int tabSize = GetTabSize(doc);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!doc.GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        doc.DeleteChar(doc.m_cursorX, doc.m_cursorY);
        return;
    }
    JoiningUndoGroup group(doc);
    if (doc.m_columnMode) {
        DeleteColumnBlock(doc, x1, y1, x2, y2, tabSize);
    } else {
        const int length = doc.GetSelectionLength(tabSize);
        for (int i = 0; i < length; ++i) {
            doc.Delete(x1, y1);
        }
    }
    doc.m_selecting = false;
    MoveCursorTo(doc, x1, y1, false);
}

void InsertText(Document& doc, const char* text)
{
    if (!text) {
        return;
    }
    JoiningUndoGroup group(doc);
    if (doc.m_columnMode) {
        InsertColumnText(doc, text);
        return;
    }
    // The position is kept here, not by cursor moves, so that the bytes of a character are
    // never split by a move that reads them before the last one is in.
    int x = doc.m_cursorX;
    int y = doc.m_cursorY;
    for (const char* c = text; *c; ++c) {
        if (*c == '\r' && c[1] == '\n') {
            continue;
        }
        doc.Insert(x, y, *c);
        if (*c == '\r' || *c == '\n') {
            x = 0;
            ++y;
        } else {
            ++x;
        }
    }
    MoveCursorTo(doc, x, y, false);
}

void CutSelection(Document& doc)
{
    if (!doc.m_selecting) {
        return;
    }
    CopySelection(doc);
    DeleteSelection(doc);
}

void Paste(Document& doc)
{
    // The clipboard's buffer lasts only until its next read.
    const char* clipboard = g_clipboard.GetText();
    std::string text;
    if (!ToDocumentEncoding(doc, clipboard ? clipboard : "", &text)) {
        return;
    }
    UndoGroup group(doc);
    if (doc.m_selecting) {
        DeleteSelection(doc);
    }
    // Taken after the selection has gone: the block's top-left corner.
    const int x = doc.m_cursorX;
    const int y = doc.m_cursorY;
    InsertText(doc, text.c_str());
    if (doc.m_columnMode) {
        MoveCursorTo(doc, x, y, false);
    }
}

void ReplaceSelection(Document& doc, const char* text)
{
    UndoGroup group(doc);
    const bool columnMode = doc.m_columnMode;
    doc.m_columnMode = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (doc.GetSelectionBlock(&x1, &y1, &x2, &y2, GetTabSize(doc))) {
        DeleteSelection(doc);
    }
    InsertText(doc, text);
    doc.m_columnMode = columnMode;
}
