// The document's command table.

#include "editor/document_commands.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "document/document.h"
#include "editor/auto_indent.h"
#include "editor/block_indent.h"
#include "editor/column_edits.h"
#include "editor/cursor_movement.h"
#include "editor/document_command_support.h"
#include "editor/document_goto.h"
#include "editor/document_print.h"
#include "editor/document_save.h"
#include "editor/highlighter_language.h"
#include "editor/line_edits.h"
#include "editor/paragraph_reformat.h"
#include "editor/selection_edits.h"
#include "editor/selection_text.h"
#include "editor/word_deletion.h"
#include "lib/string_utils.h"

#include <cstring>
#include <string>

namespace {

// In a view of 40 lines this asks for 4 lines between the cursor and the edge, so that the place
// of an undone edit shows with some text around it.
constexpr float kUndoCursorMargin = 0.1f;

// A command that answers a value or g_nothing.
using Command = char* (*)(Document& doc, const char* arguments);
// A command that answers g_nothing.
using Action = void (*)(Document& doc, const char* arguments);

// The handler type is a parameter so that tables with different signatures share FindHandler.
// Handlers are plain function pointers, so a lambda in a row cannot capture anything.
template <typename Handler>
struct Row {
    const char* name;
    Handler handler;
};

bool SelectArgument(const char* arguments)
{
    return GetBoolArg(arguments, "select", false);
}

// The rest of the name after "Cursor".
const Row<void (*)(Document&, bool)> kCursorCommands[] = {
    {"Up", [](Document& doc, bool extend) { CursorVertical(doc, -1, extend); }},
    {"Down", [](Document& doc, bool extend) { CursorVertical(doc, 1, extend); }},
    {"Left", CursorLeft},
    {"Right", CursorRight},
    {"WordLeft", CursorWordLeft},
    {"WordRight", CursorWordRight},
    {"Home", CursorHome},
    {"End", CursorEnd},
    {"Top", CursorTop},
    {"Bottom", CursorBottom},
};

// The rest of the name after "Get".
const Row<Command> kGetCommands[] = {
    {"Filename", [](Document& doc, const char*) { return StrDup(doc.GetFilename()); }},
    {"SelectionBlock",
     [](Document& doc, const char*) -> char* {
         std::string text;
         return GetSelectedText(doc, &text) ? StrDup(text.c_str()) : nullptr;
     }},
    {"CursorX", [](Document& doc, const char*) { return NewIntString(doc.m_cursorX); }},
    {"CursorY", [](Document& doc, const char*) { return NewIntString(doc.m_cursorY); }},
    {"TabsAsSpaces",
     [](Document& doc, const char*) { return StrDup(GetTabsAsSpaces(doc) ? "1" : "0"); }},
    {"TabSize", [](Document& doc, const char*) { return NewIntString(GetTabSize(doc)); }},
    // The cursor's line, without its line break.
    {"Line",
     [](Document& doc, const char*) {
         // A string_view need not end in a null character, so the line is copied into a string
         // before StrDup reads up to the terminator.
         return StrDup(std::string(doc.GetLine(doc.m_cursorY)).c_str());
     }},
    {"Encoding",
     [](Document& doc, const char*) {
         return StrDup(doc.m_encoding == Document::Encoding::Utf8 ? "UTF-8" : "Windows-1252");
     }},
};

// The rest of the name after "Set".
const Row<Action> kSetCommands[] = {
    {"Highlighter",
     [](Document& doc, const char* arguments) { SetDocumentLanguage(doc, arguments); }},
    {"CursorPos",
     [](Document& doc, const char* arguments) {
         // A missing coordinate counts as 0: with only y given, the cursor goes to the start of
         // that line.
         MoveCursorTo(doc, GetIntArg(arguments, "x", 0), GetIntArg(arguments, "y", 0),
                      SelectArgument(arguments));
     }},
};

// Reads the same bytes in the other encoding, or in the one named ("UTF-8", "Windows-1252"):
// nothing is converted and the undo history stays, but the cursor and the selection's anchor
// move back to the start of the character they now fall in.
void ReinterpretEncoding(Document& doc, const char* name)
{
    // This choice, the encoding not in use now, stands when the name is null or empty. A name
    // overrides it, and may also name the current encoding.
    const bool utf8 = doc.m_encoding == Document::Encoding::Utf8;
    Document::Encoding encoding =
        utf8 ? Document::Encoding::Windows1252 : Document::Encoding::Utf8;
    if (name && StringEqualsNoCase(name, "UTF-8")) {
        encoding = Document::Encoding::Utf8;
    } else if (name && StringEqualsNoCase(name, "Windows-1252")) {
        encoding = Document::Encoding::Windows1252;
    } else if (name && name[0] != '\0') {
        // Returns before the document is touched, so an unknown name changes nothing.
        ShowStatusError("'%s' is not an encoding: UTF-8 or Windows-1252", name);
        return;
    }
    // Has to be set before the CharStartX calls, which are to find characters as they read from
    // now on. In Windows-1252 the two UTF-8 bytes of é are two characters with a cursor position
    // between them; after the switch to UTF-8 that position is inside one character, and the
    // cursor moves back by one byte.
    doc.m_encoding = encoding;
    doc.m_cursorX = doc.CharStartX(doc.m_cursorX, doc.m_cursorY);
    doc.m_selectionStartX = doc.CharStartX(doc.m_selectionStartX, doc.m_selectionStartY);
    // Both ends may have moved back to the start of the same character, which leaves nothing
    // selected.
    if (doc.m_cursorX == doc.m_selectionStartX && doc.m_cursorY == doc.m_selectionStartY) {
        doc.m_selecting = false;
    }
    // The remembered screen column was measured with the characters of the previous encoding; -1
    // means that none is remembered.
    doc.m_preferredColumn = -1;
    ShowStatusMessage("Reading the document as %s",
                      encoding == Document::Encoding::Utf8 ? "UTF-8" : "Windows-1252");
}

void UndoOrRedo(Document& doc, bool redo)
{
    // -1 is no valid position, so an x that is still negative after the call shows that the step
    // reported none and the cursor stays where it is.
    int x = -1;
    int y = -1;
    const bool replayed = redo ? doc.Redo(&x, &y) : doc.Undo(&x, &y);
    // A step that only changed the line endings reports no position.
    if (replayed && x >= 0) {
        MoveCursorTo(doc, x, y, false);
        SetViewCursorMargin(doc, kUndoCursorMargin);
    }
}

// Looked up by the whole name, and only after the prefixes. A new row must not begin with
// "Cursor", "Get" or "Set" in any case, because those branches return without coming to this
// table. "SelectAll" is fine, as it only shares "Se".
const Row<Action> kCommands[] = {
    {"IndentBlock", [](Document& doc, const char*) { IndentBlock(doc); }},
    {"UnindentBlock", [](Document& doc, const char*) { UnindentBlock(doc); }},
    {"Cut", [](Document& doc, const char*) { CutSelection(doc); }},
    {"Copy", [](Document& doc, const char*) { CopySelection(doc); }},
    {"Delete",
     [](Document& doc, const char*) {
         // The lines of a column cursor are tried first; the ordinary deletion runs only when that
         // answers false.
         if (!DeleteOnColumnLines(doc, false)) {
             DeleteSelection(doc);
         }
     }},
    {"Replace", [](Document& doc, const char* arguments) { ReplaceSelection(doc, arguments); }},
    {"ToggleColumnMode", [](Document& doc, const char*) { doc.m_columnMode = !doc.m_columnMode; }},
    {"Insert", [](Document& doc, const char* arguments) { InsertText(doc, arguments); }},
    {"Paste", [](Document& doc, const char*) { Paste(doc); }},
    {"Undo", [](Document& doc, const char*) { UndoOrRedo(doc, false); }},
    {"Redo", [](Document& doc, const char*) { UndoOrRedo(doc, true); }},
    {"Save", [](Document& doc, const char*) { SaveDocument(doc); }},
    {"SelectAll",
     [](Document& doc, const char*) {
         // The order matters: the first move does not extend, so the selection starts at the top,
         // and the second extends it to the end, where the cursor stays.
         CursorTop(doc, false);
         CursorBottom(doc, true);
     }},
    {"ToggleBookmark", [](Document& doc, const char*) { ToggleBookmark(doc); }},
    {"GotoBookmark", [](Document& doc, const char*) { GotoBookmark(doc); }},
    {"GotoLine", GotoLine},
    {"ToggleComment", [](Document& doc, const char*) { ToggleComment(doc); }},
    {"ToggleOverwrite", [](Document& doc, const char*) { doc.m_overwrite = !doc.m_overwrite; }},
    {"ReformatParagraph", [](Document& doc, const char*) { ReformatParagraph(doc); }},
    {"ConvertToDos", [](Document& doc, const char*) { doc.SetLineEnding(Document::Dos); }},
    {"ConvertToUnix", [](Document& doc, const char*) { doc.SetLineEnding(Document::Unix); }},
    {"ReinterpretEncoding", ReinterpretEncoding},
    {"Print", [](Document& doc, const char*) { PrintDocument(doc); }},
    {"MakeWritable", [](Document& doc, const char*) { MakeDocumentWritable(doc); }},
    {"StartUndoGroup", [](Document& doc, const char*) { doc.StartUndoGroup(); }},
    {"EndUndoGroup", [](Document& doc, const char*) { doc.EndUndoGroup(); }},
    // Edits of the selected lines, or of the cursor's line when nothing is selected, and of
    // the word beside the cursor.
    {"ToggleCommentLines", [](Document& doc, const char*) { ToggleCommentLines(doc); }},
    {"UnindentLines", [](Document& doc, const char*) { UnindentLines(doc); }},
    {"DuplicateLines", [](Document& doc, const char*) { DuplicateLines(doc); }},
    {"SelectLines", [](Document& doc, const char*) { SelectLines(doc); }},
    {"MoveLinesUp", [](Document& doc, const char*) { MoveLines(doc, -1); }},
    {"MoveLinesDown", [](Document& doc, const char*) { MoveLines(doc, 1); }},
    {"DeleteWordLeft", [](Document& doc, const char*) { DeleteWordLeft(doc); }},
    {"DeleteWordRight", [](Document& doc, const char*) { DeleteWordRight(doc); }},
};

// Searches from the top, so the first of two rows with the same name would win. The array is taken
// by reference to let the compiler deduce its length. The answer points into a table that lives as
// long as the program and is not to be freed.
template <typename Handler, size_t Count>
const Handler* FindHandler(const Row<Handler> (&rows)[Count], const char* name)
{
    for (const Row<Handler>& row : rows) {
        if (StringEqualsNoCase(row.name, name)) {
            return &row.handler;
        }
    }
    return nullptr;
}

// The name after `prefix` when it begins with it (ignoring case), else null.
const char* AfterPrefix(const char* command, const char* prefix)
{
    // The answer points into `command` itself and is valid only as long as that is.
    // "CursorWordLeft" gives "WordLeft"; a bare "Cursor" gives an empty string, not null, so it
    // still takes the prefix branch and then matches no row.
    return StringStartsWithNoCase(command, prefix) ? command + strlen(prefix) : nullptr;
}

}  // namespace

// Tries the three prefixes in turn and the table of whole names last. Each prefix branch returns,
// so a name is looked up in one table only. The sender is left unnamed because no handler receives
// it.
char* HandleDocumentCommand(Document& doc, const char*, const char* command, const char* arguments)
{
    if (const char* rest = AfterPrefix(command, "Cursor")) {
        const auto* move = FindHandler(kCursorCommands, rest);
        if (!move) {
            return nullptr;
        }
        (*move)(doc, SelectArgument(arguments));
        // Has to follow the move: only then is it known whether the cursor has left the line that
        // was indented and left blank.
        TrimLeftAutoIndent(doc);
        return g_nothing;
    }
    if (const char* rest = AfterPrefix(command, "Get")) {
        const Command* get = FindHandler(kGetCommands, rest);
        // No trimming here, unlike the other branches: asking for a value must not edit the
        // document.
        return get ? (*get)(doc, arguments) : g_nothing;
    }
    if (const char* rest = AfterPrefix(command, "Set")) {
        if (const Action* set = FindHandler(kSetCommands, rest)) {
            (*set)(doc, arguments);
            // Inside the condition, so a "Set" name without a row leaves the document as it was.
            TrimLeftAutoIndent(doc);
        }
        return g_nothing;
    }
    const Action* action = FindHandler(kCommands, command);
    if (!action) {
        return nullptr;
    }
    (*action)(doc, arguments);
    TrimLeftAutoIndent(doc);
    return g_nothing;
}

// Repeats the prefix order of HandleDocumentCommand without running anything. A new prefix or
// table has to be added to both, or the two disagree about which commands exist.
bool DocumentHandlesCommand(const char* command)
{
    if (const char* rest = AfterPrefix(command, "Cursor")) {
        return FindHandler(kCursorCommands, rest) != nullptr;
    }
    if (const char* rest = AfterPrefix(command, "Get")) {
        return FindHandler(kGetCommands, rest) != nullptr;
    }
    if (const char* rest = AfterPrefix(command, "Set")) {
        return FindHandler(kSetCommands, rest) != nullptr;
    }
    return FindHandler(kCommands, command) != nullptr;
}

void SetDocumentLanguage(Document& doc, const char* name)
{
    // "SetHighlighter" run without arguments arrives here with a null name and keeps the current
    // language.
    if (!name) {
        return;
    }
    // Tested before the lookup, so a language that was itself called "none" could not be selected.
    // A null m_language is a regular state, which code that uses the language has to allow for.
    if (StringEqualsNoCase(name, "none")) {
        doc.m_language = nullptr;
    } else if (HighlighterLanguage* language = FindLanguageByName(name)) {
        doc.m_language = language;
    }
}
