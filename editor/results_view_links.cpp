// Opening the file a results line links to, and walking from one result to the next.

#include "editor/results_view.h"

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "gui/status_bar.h"
#include "platform/message_dialog.h"
#include "system/file_path.h"

#include <string>

namespace {

constexpr float kResultMargin = 0.3f;  // of the visible lines, around a shown result
constexpr const char* kModifiedQuestion =
    "Search result found in file that is already open and has been modified since it was "
    "saved.\n\nDo you want to abandon your changes and reload from disk?";

}  // namespace

void ResultsView::ShowResult(int index)
{
    if (index < 0 || index >= NumLines() || !PathOf(index) || !g_docViewManager) {
        return;
    }
    DocViewManager& manager = *g_docViewManager;
    // Loading a file may run frames of the main loop, which may add to or clear this view, so
    // the line's link is taken first.
    const std::string path = FilePath(PathOf(index)).m_fullPath;
    const int lineNumber = Line(index).m_lineNumber;
    const int open = manager.FindByPath(path);
    bool reopen = true;
    if (open >= 0 && manager.GetDocument(open).IsModified()) {
        // Only a plain Yes throws the changes away; a box that could not be shown keeps them.
        if (MessageDialog("Scrivlet", kModifiedQuestion, MessageDialogKind::YesNo) == ResultYes) {
            manager.CloseDoc(open, false);
        } else {
            manager.MakeCurrent(open);
            reopen = false;
        }
    }
    if (reopen && manager.Open(path.c_str()) < 0) {
        if (g_statusBar) {
            g_statusBar->ShowError("Couldn't open file to show search result: %s", path.c_str());
        }
        return;
    }
    if (DocView* view = manager.GetCurrentView()) {
        view->GetDocument().SetCursor(0, lineNumber, false);
        view->SetCursorMargin(kResultMargin);
    }
}

void ResultsView::StepToResult(int direction)
{
    const int count = NumLines();
    const int start = m_cursorLine;
    int line = start;
    while (true) {
        line = (line + direction + count) % count;
        m_vScrollTarget = static_cast<double>(line) * m_lineHeight - m_height / 2;
        MoveCursor(m_cursorX, line, false);
        if (line == start) {
            return;
        }
        if (Line(line).m_lineNumber != -1) {
            ShowResult(line);
            return;
        }
    }
}
