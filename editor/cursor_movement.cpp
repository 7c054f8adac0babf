/*
 * Turns each cursor command into index and line changes on a Document, which holds all the state:
 * cursor, selection and the remembered screen column. Left and right are the basic steps, and the
 * word moves repeat them until a change of character kind, so they cross line breaks by the same
 * rules. Vertical moves set the cursor directly and keep the remembered column, where -1 means
 * none.
 */
#include "editor/cursor_movement.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "lib/string_utils.h"

#include <climits>
#include <string>

namespace {

int LineLength(Document& doc, int y)
{
    return static_cast<int>(doc.GetLine(y).size());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

// The line is changed first and m_cursorY read back, so the column is looked up on the line really
// reached. The remembered column is not overwritten: with 12 remembered, passing a line of 3
// characters still aims at 12 on the next longer line.
void CursorVertical(Document& doc, int direction, bool extend)
{
    const int tabSize = GetTabSize(doc);
    if (doc.m_preferredColumn < 0) {
        doc.m_preferredColumn = doc.GetScreenColumn(doc.m_cursorX, doc.m_cursorY, tabSize);
    }
    doc.SetCursor(doc.m_cursorX, doc.m_cursorY + direction, extend);
    const int index = doc.GetIndexForScreenColumn(doc.m_preferredColumn, doc.m_cursorY, tabSize);
    doc.SetCursor(index, doc.m_cursorY, extend);
}

void CursorLeft(Document& doc, bool extend)
{
    if (doc.m_cursorX > 0) {
        MoveCursorTo(doc, doc.PrevCharX(doc.m_cursorX, doc.m_cursorY), doc.m_cursorY, extend);
    } else if (doc.m_cursorY > 0) {
        // The largest index is the line end even in column mode.
        MoveCursorTo(doc, INT_MAX, doc.m_cursorY - 1, extend);
    } else {
        // Nothing moves at the document's start, but the press still ends a run of vertical moves.
        doc.m_preferredColumn = -1;
    }
}

void CursorRight(Document& doc, bool extend)
{
    // An index at or past the line's end goes on to index 0 of the next line.
    if (doc.m_cursorX < LineLength(doc, doc.m_cursorY)) {
        MoveCursorTo(doc, doc.NextCharX(doc.m_cursorX, doc.m_cursorY), doc.m_cursorY, extend);
    } else if (doc.m_cursorY < doc.GetNumLines() - 1) {
        MoveCursorTo(doc, 0, doc.m_cursorY + 1, extend);
    } else {
        doc.m_preferredColumn = -1;
    }
}

namespace {

using CharKind = Document::CharKind;

// Whether a word move that started on a character of kind `reference` stops before the
// character at x: at the line's end, at white space after a non-space, and between word and
// non-word characters.
bool IsWordBoundaryAt(Document& doc, CharKind reference, int x, int y)
{
    if (x < 0 || x >= LineLength(doc, y)) {
        return true;
    }
    const CharKind next = doc.GetCharKind(x, y);
    if (next == CharKind::Space) {
        return reference != CharKind::Space;
    }
    // Only word against non-word counts: in "ab+=c" a move from 'a' stops before '+', and one from
    // '+' passes '=' and stops before 'c'.
    return (reference == CharKind::Word) != (next == CharKind::Word);
}

}  // namespace

// Word boundaries are judged on the line the move started on.
void CursorWordLeft(Document& doc, bool extend)
{
    doc.m_preferredColumn = -1;
    if (doc.m_cursorX == 0) {
        CursorLeft(doc, extend);
        return;
    }
    const int y = doc.m_cursorY;
    // Reads m_cursorX afresh on each call, so it follows the cursor as CursorLeft moves it.
    auto before = [&doc, y]() { return doc.GetCharKind(doc.PrevCharX(doc.m_cursorX, y), y); };
    while (before() == CharKind::Space) {
        CursorLeft(doc, extend);
        if (doc.m_cursorX == 0) {
            return;
        }
    }
    const CharKind reference = before();
    // In "foo bar  " from index 9, the blanks are skipped to 7, then the steps go to 4, where the
    // space at 3 is a boundary. The first step needs no test, as the character before the cursor
    // gave the reference.
    do {
        CursorLeft(doc, extend);
    } while (doc.m_cursorX > 0 &&
             !IsWordBoundaryAt(doc, reference, doc.PrevCharX(doc.m_cursorX, y), y));
}

void CursorWordRight(Document& doc, bool extend)
{
    doc.m_preferredColumn = -1;
    const int startY = doc.m_cursorY;
    // Both facts about the starting character are taken before the loop, since the cursor leaves
    // it at once.
    const CharKind reference = doc.GetCharKind(doc.m_cursorX, startY);
    const bool fromSpace = IsSpace(doc.GetCharAt(doc.m_cursorX, startY));
    int lastX = doc.m_cursorX;
    int lastY = startY;
    do {
        CursorRight(doc, extend);
        // At the end of the document the cursor can go no further.
        if (doc.m_cursorX == lastX && doc.m_cursorY == lastY) {
            return;
        }
        lastX = doc.m_cursorX;
        lastY = doc.m_cursorY;
    } while (doc.m_cursorY == startY && !IsWordBoundaryAt(doc, reference, doc.m_cursorX, startY));

    // From index 0 of "foo bar" the loop stops at 3 and this goes on to 4. A move that began on
    // white space skips no more of it here.
    if (!fromSpace) {
        while (IsSpace(doc.GetCharAt(doc.m_cursorX, doc.m_cursorY))) {
            CursorRight(doc, extend);
        }
    }
}

void CursorHome(Document& doc, bool extend)
{
    const std::string_view line = doc.GetLine(doc.m_cursorY);
    int firstNonBlank = 0;
    while (firstNonBlank < static_cast<int>(line.size()) &&
           IsBlank(line[static_cast<size_t>(firstNonBlank)])) {
        ++firstNonBlank;
    }
    // True for an empty line too, as both sides are 0.
    const bool blank = firstNonBlank == static_cast<int>(line.size());
    // With "    x", Home goes to 4 from any other index, and from 4 to 0, so repeated presses
    // alternate.
    const int x = blank || doc.m_cursorX == firstNonBlank ? 0 : firstNonBlank;
    MoveCursorTo(doc, x, doc.m_cursorY, extend);
}

void CursorEnd(Document& doc, bool extend)
{
    MoveCursorTo(doc, LineLength(doc, doc.m_cursorY), doc.m_cursorY, extend);
}

void CursorTop(Document& doc, bool extend)
{
    MoveCursorTo(doc, 0, 0, extend);
}

void CursorBottom(Document& doc, bool extend)
{
    const int last = doc.GetNumLines() - 1;
    MoveCursorTo(doc, LineLength(doc, last), last, extend);
}
