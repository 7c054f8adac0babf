// TEMPORARY: a stand-in for the Document's command handler until it joins this branch, so that
// the document view's tests link and can move the cursor by command. It knows only the
// one-step cursor moves and the cursor read-outs, and types a character by inserting it.
// Delete this file (and its line in bench/CMakeLists.txt) when the real handler arrives.

#include "editor/document_commands.h"

#include "app/command_arguments.h"
#include "app/command_result.h"
#include "document/document.h"
#include "lib/string_utils.h"

char* HandleDocumentCommand(Document& document, const char*, const char* command,
                            const char* arguments)
{
    const bool select = GetBoolArg(arguments, "select", false);
    const int x = document.m_cursorX;
    const int y = document.m_cursorY;
    if (StringEqualsNoCase(command, "CursorRight")) {
        document.SetCursor(x + 1, y, select);
    } else if (StringEqualsNoCase(command, "CursorLeft")) {
        document.SetCursor(x - 1, y, select);
    } else if (StringEqualsNoCase(command, "CursorDown")) {
        document.SetCursor(x, y + 1, select);
    } else if (StringEqualsNoCase(command, "CursorUp")) {
        document.SetCursor(x, y - 1, select);
    } else if (StringEqualsNoCase(command, "GetCursorX")) {
        return NewIntString(x);
    } else if (StringEqualsNoCase(command, "GetCursorY")) {
        return NewIntString(y);
    } else {
        return nullptr;
    }
    return g_nothing;
}

void InsertChar(Document& document, char character)
{
    document.Insert(document.m_cursorX, document.m_cursorY, character);
    document.SetCursor(document.m_cursorX + 1, document.m_cursorY, false);
}
