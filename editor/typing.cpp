// Typing one character at the cursor.

#include "document/document.h"
#include "editor/cursor_movement.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "lib/string_utils.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kEnter = 13;
constexpr char kDel = 127;

void InsertAndMoveRight(Document& doc, char c)
{
    doc.Insert(doc.m_cursorX, doc.m_cursorY, c);
    CursorRight(doc, false);
}

// A selection that starts at a line's start or covers more than one line: Tab leaves it alone.
bool HasBlockSelection(Document& doc)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    return doc.m_selecting && doc.GetSelectionBlock(&x1, &y1, &x2, &y2, GetTabSize(doc)) &&
           (x1 == 0 || y1 != y2);
}

void Backspace(Document& doc)
{
    if (doc.m_selecting) {
        DeleteSelection(doc);
        return;
    }
    if (doc.m_cursorX == 0 && doc.m_cursorY == 0) {
        return;
    }
    CursorLeft(doc, false);
    doc.Delete(doc.m_cursorX, doc.m_cursorY);
}

// The new line starts with the old line's indentation, counted as its leading spaces plus a
// tab size for every leading tab, in tabs and spaces or in spaces alone as the settings say.
void Enter(Document& doc)
{
    if (doc.m_selecting) {
        DeleteSelection(doc);
    }
    const int tabSize = GetTabSize(doc);
    int indentation = 0;
    for (const char c : doc.GetLine(doc.m_cursorY)) {
        if (c == ' ') {
            ++indentation;
        } else if (c == '\t') {
            indentation += tabSize;
        } else {
            break;
        }
    }

    UndoGroup group(doc);
    InsertAndMoveRight(doc, kEnter);
    const int y = doc.m_cursorY;
    while (IsSpace(doc.GetCharAt(0, y))) {
        doc.Delete(0, y);
    }
    const int tabs = GetTabsAsSpaces(doc) ? 0 : indentation / tabSize;
    const int spaces = indentation - tabs * tabSize;
    for (int i = 0; i < tabs; ++i) {
        InsertAndMoveRight(doc, kTab);
    }
    for (int i = 0; i < spaces; ++i) {
        InsertAndMoveRight(doc, ' ');
    }
}

// With a column cursor the character goes to every line it stands on, and the column cursor
// moves one to the right.
void InsertOnColumnCursor(Document& doc, char c)
{
    const int first = std::min(doc.m_cursorY, doc.m_selectionStartY);
    const int last = std::max(doc.m_cursorY, doc.m_selectionStartY);
    for (int y = first; y <= last; ++y) {
        doc.Insert(doc.m_cursorX, y, c);
    }
    ++doc.m_cursorX;
    ++doc.m_selectionStartX;
    doc.m_preferredColumn = -1;
}

// Overwrite mode takes out the character under the cursor, or under each cursor of a column
// cursor; nothing at a line's end.
void DeleteOverwritten(Document& doc)
{
    int first = doc.m_cursorY;
    int last = doc.m_cursorY;
    if (doc.HasColumnCursor()) {
        first = std::min(doc.m_cursorY, doc.m_selectionStartY);
        last = std::max(doc.m_cursorY, doc.m_selectionStartY);
    }
    for (int y = first; y <= last; ++y) {
        if (doc.m_cursorX < static_cast<int>(doc.GetLine(y).size())) {
            doc.Delete(doc.m_cursorX, y);
        }
    }
}

void TypeCharacter(Document& doc, char c)
{
    const bool columnCursor = doc.HasColumnCursor();
    // Typed over a selection, the character takes the selection's place and nothing more, in
    // overwrite mode too.
    const bool overwrite = doc.m_overwrite && (!doc.m_selecting || columnCursor);
    std::optional<UndoGroup> group;
    if (doc.m_selecting && !columnCursor) {
        group.emplace(doc);
        DeleteSelection(doc);
    }
    if (overwrite) {
        if (!group) {
            group.emplace(doc);
        }
        DeleteOverwritten(doc);
    }

    if (c == kTab) {
        if (!GetTabsAsSpaces(doc)) {
            InsertAndMoveRight(doc, kTab);
            return;
        }
        const int tabSize = GetTabSize(doc);
        do {
            InsertAndMoveRight(doc, ' ');
        } while (doc.m_cursorX % tabSize != 0);
    } else if (columnCursor) {
        if (!group) {
            group.emplace(doc);
        }
        InsertOnColumnCursor(doc, c);
    } else {
        InsertAndMoveRight(doc, c);
    }
}

}  // namespace

void InsertChar(Document& doc, char c)
{
    switch (c) {
    case kBackspace:
        Backspace(doc);
        break;
    case kDel:
        break;
    case kEnter:
        Enter(doc);
        break;
    case kTab:
        if (!HasBlockSelection(doc)) {
            TypeCharacter(doc, c);
        }
        break;
    default:
        TypeCharacter(doc, c);
        break;
    }
}
