/*
 * Fills a DocumentStatus from the document behind a DocView and installs the function that does so
 * in the global hook g_describeDocumentStatus. Nothing is kept between calls: each one reads the
 * document's fields afresh. Registration has to come first, since the describing function is
 * reached through the hook.
 */
#include "editor/doc_view_status.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/highlighter_language.h"
#include "editor/tab_columns.h"
#include "gui/status_bar_sources.h"

#include <algorithm>
#include <climits>

namespace {

DocumentStatus DescribeDocView(Widget& widget)
{
    DocumentStatus status;
    auto* view = dynamic_cast<DocView*>(&widget);
    // Any other kind of widget gets the status as it is default-constructed.
    if (!view) {
        return status;
    }
    Document& document = view->GetDocument();
    const int tabSize =
        g_prefsManager ? g_prefsManager->GetInt("TabSize", document.m_language) : 4;
    status.m_cursorLine = document.m_cursorY;
    // Asked every frame: the column of a cursor far into a long line is found with memchr.
    status.m_cursorColumn =
        ScreenColumnOfIndex(document.GetLine(document.m_cursorY), document.m_cursorX, tabSize,
                            document.m_encoding);
    status.m_hasFileTime = document.m_modTime != 0;
    status.m_fileTime = document.m_modTime;
    status.m_deletedOnDisk = document.IsDeletedOnDisk();
    // Clamped before it is narrowed: 3,000,000,000 bytes are reported as 2,147,483,647 instead of
    // wrapping to a negative size.
    status.m_sizeBytes =
        static_cast<int>(std::min<long long>(document.GetSizeOnDisk(), INT_MAX));
    status.m_overwrite = document.m_overwrite;
    status.m_readOnly = document.IsReadOnly();
    status.m_dosLineEndings = document.m_lineEnding == Document::Dos;
    status.m_windows1252 = document.m_encoding == Document::Encoding::Windows1252;
    status.m_numLines = document.GetNumLines();
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (document.GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        status.m_hasSelection = true;
        status.m_selectionBytes = document.GetSelectionLength(tabSize);
        // Both end lines count: y1 = 4 and y2 = 6 give 3.
        status.m_selectionLines = y2 - y1 + 1;
    }
    return status;
}

}  // namespace

void RegisterDocViewStatus()
{
    // Only an empty hook is filled, so a describer that is already there stays.
    if (!g_describeDocumentStatus) {
        g_describeDocumentStatus = DescribeDocView;
    }
}
