// The view's own commands; everything else goes to the Document's command handler.

#include "editor/doc_view.h"

#include "app/command_arguments.h"
#include "app/command_result.h"
#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/document_commands.h"
#include "lib/string_utils.h"

char* DocView::HandleCommand(const char* sender, const char* command, const char* arguments)
{
    const char* const text = arguments ? arguments : "";
    if (StringEqualsNoCase(command, "PageDown") || StringEqualsNoCase(command, "PageUp")) {
        const bool select = GetBoolArg(arguments, "select", false);
        if (!select) {
            NoteCursorCommand();
        }
        PageUpOrDown(StringEqualsNoCase(command, "PageDown"), select);
    } else if (StringEqualsNoCase(command, "HScroll")) {
        m_hScrollTarget += ParseDecimal(text);
    } else if (StringEqualsNoCase(command, "VScroll")) {
        m_vScrollTarget += ParseDecimal(text);
    } else if (StringEqualsNoCase(command, "VScrollLine")) {
        m_vScrollTarget += static_cast<double>(ParseDecimal(text)) * m_lineHeight;
    } else if (StringEqualsNoCase(command, "insert_text")) {
        if (text[0] != '\0') {
            InsertChar(*m_doc, text[0]);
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
    } else {
        return ForwardToDocument(sender, command, arguments);
    }
    return g_nothing;
}

// The one way commands reach the Document's handler.
char* DocView::ForwardToDocument(const char* sender, const char* command, const char* arguments)
{
    if (StringStartsWithNoCase(command, "Cursor") && !GetBoolArg(arguments, "select", false)) {
        NoteCursorCommand();
    }
    return HandleDocumentCommand(*m_doc, sender, command, arguments);
}

void DocView::NoteCursorCommand()
{
    if (!m_cursorCommandPending) {
        const Document& doc = *m_doc;
        m_cursorCommandPending = true;
        m_beforeCommand = {doc.m_cursorX, doc.m_cursorY, doc.m_selecting, doc.m_selectionStartX,
                           doc.m_selectionStartY};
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
