// Typing one character at the cursor.

#include "document/document.h"
#include "editor/auto_indent.h"
#include "editor/column_edits.h"
#include "editor/cursor_movement.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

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

// A character of several bytes goes in whole before the cursor moves past it.
void InsertAndMoveRight(Document& doc, std::string_view character)
{
    if (character.size() == 1) {
        InsertAndMoveRight(doc, character[0]);
        return;
    }
    const int x = doc.m_cursorX;
    for (size_t i = 0; i < character.size(); ++i) {
        doc.Insert(x + static_cast<int>(i), doc.m_cursorY, character[i]);
    }
    MoveCursorTo(doc, x + static_cast<int>(character.size()), doc.m_cursorY, false);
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
    if (DeleteOnColumnLines(doc, true)) {
        return;
    }
    if (doc.m_selecting) {
        DeleteSelection(doc);
        return;
    }
    if (doc.m_cursorX == 0 && doc.m_cursorY == 0) {
        return;
    }
    const int from = doc.m_cursorX;
    const int y = doc.m_cursorY;
    CursorLeft(doc, false);
    // The bytes of a UTF-8 character go from the last one back, as a run of Backspaces would
    // take them, so that the run stays one undo step.
    if (doc.m_cursorY == y && from - doc.m_cursorX > 1) {
        for (int x = from - 1; x >= doc.m_cursorX; --x) {
            doc.Delete(x, y);
        }
        return;
    }
    doc.Delete(doc.m_cursorX, doc.m_cursorY);
}

// The new line starts with the old line's indentation, counted as its leading spaces plus a
// tab size for every leading tab, in tabs and spaces or in spaces alone as the settings say.
// A blank line that Enter itself indented gives its indentation on and keeps none.
void Enter(Document& doc)
{
    // A replaced selection undoes with the break.
    UndoGroup group(doc);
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

    TrimAutoIndentUnderCursor(doc);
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
    if (indentation > 0) {
        NoteAutoIndent(doc);
    }
}

// With a column cursor the character goes to every line it stands on (never inside another
// character), and the column cursor moves past it.
void InsertOnColumnCursor(Document& doc, std::string_view character)
{
    const int first = std::min(doc.m_cursorY, doc.m_selectionStartY);
    const int last = std::max(doc.m_cursorY, doc.m_selectionStartY);
    for (int y = first; y <= last; ++y) {
        const int x = doc.CharStartX(doc.m_cursorX, y);
        for (size_t i = 0; i < character.size(); ++i) {
            doc.Insert(x + static_cast<int>(i), y, character[i]);
        }
    }
    doc.m_cursorX += static_cast<int>(character.size());
    doc.m_selectionStartX += static_cast<int>(character.size());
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
            doc.DeleteChar(doc.CharStartX(doc.m_cursorX, y), y);
        }
    }
}

// One character: a byte, or the bytes of one UTF-8 character, as one undo step.
void TypeCharacterStep(Document& doc, std::string_view character)
{
    // Typed over a selection, the character takes the selection's place and nothing more, in
    // overwrite mode too.
    const bool overwrite = doc.m_overwrite && !doc.m_selecting;
    std::optional<UndoGroup> group;
    if (doc.m_selecting) {
        group.emplace(doc);
        DeleteSelection(doc);
    }
    if (overwrite) {
        group.emplace(doc);
        DeleteOverwritten(doc);
    }

    if (character == "\t") {
        if (!GetTabsAsSpaces(doc)) {
            InsertAndMoveRight(doc, kTab);
            return;
        }
        // To the next tab stop on screen: characters of several bytes or columns, and tabs,
        // may stand before the cursor.
        const int tabSize = GetTabSize(doc);
        do {
            InsertAndMoveRight(doc, ' ');
        } while (doc.GetScreenColumn(doc.m_cursorX, doc.m_cursorY, tabSize) % tabSize != 0);
    } else {
        InsertAndMoveRight(doc, character);
    }
}

// On a column selection over several lines the character goes to every line: a block typed
// over gives way to a column cursor at its left edge first. Typed over another selection, the
// character's record stays open once the step's group has closed: the typing that follows
// extends it, so the replaced selection and the whole typed run undo as one step.
void TypeCharacter(Document& doc, std::string_view character)
{
    if (HasColumnSelection(doc)) {
        const bool overwrite = doc.m_overwrite && doc.HasColumnCursor();
        ColumnEditStep step(doc, ColumnEditStep::Typing);
        if (overwrite) {
            DeleteOverwritten(doc);
        }
        InsertOnColumnCursor(doc, character);
        return;
    }
    const bool replaces = doc.m_selecting;
    TypeCharacterStep(doc, character);
    if (replaces) {
        doc.m_forceNewUndoRecord = false;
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
            TypeCharacter(doc, std::string_view(&c, 1));
        }
        break;
    default:
        TypeCharacter(doc, std::string_view(&c, 1));
        break;
    }
}

void TypeText(Document& doc, std::string_view text)
{
    if (doc.m_encoding == Document::Encoding::Windows1252) {
        std::string bytes;
        if (!ToDocumentEncoding(doc, text, &bytes)) {
            return;
        }
        for (const char c : bytes) {
            InsertChar(doc, c);
        }
        return;
    }
    for (size_t at = 0; at < text.size();) {
        const auto length =
            static_cast<size_t>(DecodeUtf8(text.data() + at, text.size() - at).length);
        if (length == 1) {
            InsertChar(doc, text[at]);
        } else {
            TypeCharacter(doc, text.substr(at, length));
        }
        at += length;
    }
}
