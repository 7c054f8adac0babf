/*
 * Moves the cursor to a given line or to the next bookmark, and toggles the bookmark on the
 * cursor's line. Bookmarks are kept in g_bookmarks by file path and line index, not in the
 * document.
 */
#include "editor/document_goto.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/file_marks.h"
#include "gui/gui_manager.h"
#include "gui/prompt_request.h"
#include "lib/string_utils.h"

#include <cctype>

namespace {

constexpr float kGotoLineMargin = 0.3f;
constexpr float kGotoBookmarkMargin = 0.1f;

}  // namespace

void GotoLine(Document& doc, const char* arguments)
{
    // Without a number this only opens the prompt, which is given this command's name to run with
    // the input. It returns early so that the focus is not moved to the document view.
    if (!arguments || !*arguments) {
        if (g_requestCommandLineInput) {
            g_requestCommandLineInput("Goto line:", "", "CurrentDoc", "GotoLine");
        }
        return;
    }
    if (isdigit(static_cast<unsigned char>(arguments[0]))) {
        const int line = ParseDecimal(arguments);
        if (line >= 1 && line <= doc.GetNumLines()) {
            MoveCursorTo(doc, 0, line - 1, false);
            SetViewCursorMargin(doc, kGotoLineMargin);
        } else {
            ShowStatusError("'%d' not a valid line number", line);
        }
    } else {
        ShowStatusError("'%s' not a valid line number", arguments);
    }
    if (g_guiManager) {
        g_guiManager->m_focus = GetCurrentDocView();
    }
}

void GotoBookmark(Document& doc)
{
    if (!g_bookmarks) {
        return;
    }
    const char* path = doc.GetFilename();
    int line = g_bookmarks->FindNext(path, doc.m_cursorY + 1, doc.GetNumLines() - 1);
    // The second search includes the cursor's own line, so a lone bookmark there is found again.
    if (line < 0) {
        line = g_bookmarks->FindNext(path, 0, doc.m_cursorY);
    }
    if (line < 0) {
        return;
    }
    // The start of the marked line, so that Shift+Down from there selects whole lines.
    MoveCursorTo(doc, 0, line, false);
    SetViewCursorMargin(doc, kGotoBookmarkMargin);
}

void ToggleBookmark(Document& doc)
{
    if (g_bookmarks) {
        g_bookmarks->Toggle(doc.m_cursorY, doc.GetFilename());
    }
}
