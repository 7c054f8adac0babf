// The view's own commands; everything else goes to the Document's command handler.

#include "editor/doc_view.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/keyboard_shortcut.h"
#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/document_commands.h"
#include "gui/gui_manager.h"
#include "gui/smooth_scroll.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "platform/input_manager.h"

#include <cstring>
#include <string_view>

bool DocView::IsViewCommand(const char* command)
{
    return IsAmong(command, {"PageDown", "PageUp", "HScroll", "VScroll", "VScrollLine",
                             "insert_text", "DisplayTabs", "DisplayTrailingSpace"});
}

bool DocView::HandlesCommand(const char* command)
{
    return IsViewCommand(command) || DocumentHandlesCommand(command);
}

char* DocView::HandleCommand(const char* sender, const char* command, const char* arguments)
{
    if (!IsViewCommand(command)) {
        return ForwardToDocument(sender, command, arguments);
    }
    const char* const text = arguments ? arguments : "";
    if (StringEqualsNoCase(command, "PageDown") || StringEqualsNoCase(command, "PageUp")) {
        const bool select = GetBoolArg(arguments, "select", false);
        const CursorAndSelection before = CurrentCursorAndSelection();
        PageUpOrDown(StringEqualsNoCase(command, "PageDown"), select);
        if (!select) {
            TrackKeyboardSelection(before);
        }
    } else if (RunScrollCommand(command, text, m_lineHeight, m_hScrollTarget, m_vScrollTarget)) {
    } else if (StringEqualsNoCase(command, "insert_text")) {
        // One character, of one byte or (UTF-8) several.
        if (text[0] != '\0') {
            TypeText(*m_doc, std::string_view(text, DecodeUtf8(text, strlen(text)).length));
        }
    } else if (StringEqualsNoCase(command, "DisplayTabs")) {
        const int value = ParseDecimal(text);
        if (g_prefsManager) {
            g_prefsManager->SetInt("DisplayTabs", value < 0 || value > 2 ? 1 : value);
        }
    } else if (StringEqualsNoCase(command, "DisplayTrailingSpace")) {
        if (g_prefsManager) {
            g_prefsManager->SetInt("DisplayTrailingSpace", ParseDecimal(text) != 0 ? 1 : 0);
        }
    }
    return g_nothing;
}

// The one way commands reach the Document's handler.
char* DocView::ForwardToDocument(const char* sender, const char* command, const char* arguments)
{
    if (!StringStartsWithNoCase(command, "Cursor") || GetBoolArg(arguments, "select", false)) {
        return HandleDocumentCommand(*m_doc, sender, command, arguments);
    }
    const CursorAndSelection before = CurrentCursorAndSelection();
    char* result = HandleDocumentCommand(*m_doc, sender, command, arguments);
    TrackKeyboardSelection(before);
    return result;
}

DocView::CursorAndSelection DocView::CurrentCursorAndSelection() const
{
    const Document& doc = *m_doc;
    return {doc.m_cursorX, doc.m_cursorY, doc.m_selecting, doc.m_selectionStartX,
            doc.m_selectionStartY};
}

// A cursor command without "select" leaves the selection to Shift: held for the key that sent
// the command, the move selects from where the cursor was, or extends the selection there
// was; otherwise the move ends the selection, and a column mode that an Alt-click began. Only
// the key's own Shift counts, not one held meanwhile: a command from a menu, the command line,
// a script or a macro moves the same whatever keys are down. Only cursor commands count:
// typing, Undo or a found match also move the cursor but choose the selection themselves.
void DocView::TrackKeyboardSelection(const CursorAndSelection& before)
{
    const bool heldHere = g_inputManager && g_inputManager->m_lmb && g_guiManager &&
                          g_guiManager->m_cursor.m_capture == this;
    Document& doc = *m_doc;
    if (heldHere || (doc.m_cursorX == before.m_cursorX && doc.m_cursorY == before.m_cursorY)) {
        return;
    }
    if (g_commandSender.KeyModifiersOfCommand() & KeyModifier::Shift) {
        if (!doc.m_selecting) {
            doc.m_selectionStartX = before.m_selecting ? before.m_anchorX : before.m_cursorX;
            doc.m_selectionStartY = before.m_selecting ? before.m_anchorY : before.m_cursorY;
            doc.m_selecting = doc.m_selectionStartX != doc.m_cursorX ||
                              doc.m_selectionStartY != doc.m_cursorY;
        }
    } else if (doc.m_selecting || before.m_selecting) {
        doc.m_selecting = false;
        if (m_altColumnMode) {
            m_altColumnMode = false;
            doc.m_columnMode = false;
        }
    }
}

// The scroll target moves by whole pages; the cursor follow is told the new line, so that it
// does not scroll again. Advance limits the target.
void DocView::PageUpOrDown(bool down, bool select)
{
    const int lines = static_cast<int>(VisibleLines());
    const int step = down ? lines : -lines;
    m_vScrollTarget += static_cast<double>(step) * m_lineHeight;
    m_doc->SetCursor(m_doc->m_cursorX, m_doc->m_cursorY + step, select);
    m_lastCursorY = m_doc->m_cursorY;
}
