// The commands the document manager answers, by name, ignoring case.

#include "command/command_result.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "gui/gui_manager.h"
#include "lib/string_utils.h"
#include "platform/clipboard.h"

#include <cstdlib>
#include <vector>

namespace {

bool Is(const char* command, const char* name)
{
    return StringEqualsNoCase(command, name);
}

}  // namespace

// The words HandleCommand knows, each of its branches once, and the widget's own.
bool DocViewManager::HandlesCommand(const char* command)
{
    return IsAmong(command,
                   {"NextDoc", "PrevDoc", "CursorUp", "CursorDown", "FirstDoc", "LastDoc",
                    "VScroll", "CopyAllSelectedFilenamesToClipboard", "GetAllSelectedFilenames",
                    "OpenInThisFolder", "RecloadAllSelected", "ReloadAllInFolder",
                    "CloseAllInFolder", "New", "Open", "OpenDialog", "Close", "CloseAll",
                    "CloseAllSelected", "Delete", "ReloadDoc", "ReloadAll", "Save", "SaveAs",
                    "SaveACopy", "SaveAsWithDialog", "SaveACopyWithDialog", "GiveFocusToDoc"}) ||
           Widget::HandlesCommand(command);
}

// Most branches do nothing when there is no document to act on, and still return g_nothing. A name
// not matched here goes on to Widget.
char* DocViewManager::HandleCommand(const char* sender, const char* command,
                                    const char* arguments)
{
    const int count = NumDocs();
    auto focusHere = [this] {
        if (g_guiManager) {
            g_guiManager->SetFocus(this);
        }
    };
    if (Is(command, "NextDoc") || Is(command, "PrevDoc")) {
        if (count > 0) {
            // m_cyclePos is a position in the most-recently-used order, not a document index.
            // SetCurrent is used instead of MakeCurrent so that stepping through does not stamp
            // each document passed and reshuffle the order being walked; CommitMruOrder runs
            // later, from Advance. Adding count - 1 steps back without a negative remainder: with
            // 3 documents, position 0 goes to 2.
            m_cyclePos = Is(command, "NextDoc") ? (m_cyclePos + 1) % count
                                                : (m_cyclePos + count - 1) % count;
            SetCurrent(MruIndex(m_cyclePos));
        }
    } else if (Is(command, "CursorUp") || Is(command, "CursorDown")) {
        if (count > 0) {
            // Moves by document in list order, so folder rows are passed over, and wraps at both
            // ends: with 4 documents, CursorUp from 0 gives (0 + 3) % 4 = 3. With none current it
            // starts at the first.
            const int step = Is(command, "CursorDown") ? 1 : count - 1;
            SetCurrent(m_current < 0 ? 0 : (m_current + step) % count);
            focusHere();
        }
    } else if (Is(command, "FirstDoc") || Is(command, "LastDoc")) {
        if (count > 0) {
            // Unlike the cursor commands, this jump gives the document a new most-recently-used
            // stamp.
            MakeCurrent(Is(command, "FirstDoc") ? 0 : count - 1);
            focusHere();
        }
    } else if (Is(command, "VScroll")) {
        // The amount is relative to the present target. A missing argument or one that is not a
        // number counts as 0.
        m_scrollTarget += static_cast<float>(arguments ? std::atoi(arguments) : 0);
    } else if (Is(command, "CopyAllSelectedFilenamesToClipboard")) {
        const std::string text =
            SelectedPaths(arguments && StringEqualsNoCase(arguments, "true"));
        // The length passed includes the terminating zero.
        g_clipboard.SetText(text.c_str(), static_cast<int>(text.size()) + 1);
    } else if (Is(command, "GetAllSelectedFilenames")) {
        // The joined string is a temporary that dies with this statement, so the result has to be
        // a copy of its own.
        return StrDup(SelectedPaths(false).c_str());
    } else if (Is(command, "OpenInThisFolder")) {
        // The anchor is the folder row that was clicked, and its files follow it, so the row below
        // supplies the folder. A row without a document, or one past the end, opens nothing.
        const int row = m_anchorRow + 1;
        if (row >= 0 && row < static_cast<int>(m_rows.size()) && m_rows[row].m_docIndex >= 0) {
            StartOpenDialog(GetDocument(m_rows[row].m_docIndex).m_path.m_directory);
        }
    } else if (Is(command, "RecloadAllSelected")) {
        ReloadList(SelectedDocs());
    } else if (Is(command, "ReloadAllInFolder")) {
        ReloadList(DocsOfAnchorFolder());
    } else if (Is(command, "CloseAllInFolder")) {
        CloseList(DocsOfAnchorFolder());
    } else if (Is(command, "New")) {
        NewUntitled();
    } else if (Is(command, "Open")) {
        if (arguments && *arguments) {
            // TypedPath accepts an m_current of -1 and then falls back on the home folder for a
            // relative path.
            Open(TypedPath(arguments, m_current).c_str());
        }
    } else if (Is(command, "OpenDialog")) {
        DocView* view = GetCurrentView();
        // The chooser starts in the folder of the current document, or with an empty folder when
        // there is none.
        StartOpenDialog(view ? view->GetDocument().m_path.m_directory : std::string());
    } else if (Is(command, "Close")) {
        if (m_current >= 0) {
            // The document stays open when the user cancels the question or the save fails; the
            // rows are rebuilt in either case.
            CloseDoc(m_current, true);
            RebuildRows();
        }
    } else if (Is(command, "CloseAll")) {
        CloseAll();
    } else if (Is(command, "CloseAllSelected")) {
        CloseSelected();
    } else if (Is(command, "Delete")) {
        if (m_current >= 0) {
            DeleteDoc(m_current, true);
        }
    } else if (Is(command, "ReloadDoc")) {
        if (m_current >= 0) {
            ReloadDoc(m_current, true);
        }
    } else if (Is(command, "ReloadAll")) {
        // Ids are collected before the first reload, because an index may come to mean another
        // document once the list changes, while an id is never reused.
        std::vector<int> all(m_docs.size());
        for (size_t i = 0; i < m_docs.size(); ++i) {
            all[i] = m_docs[i].m_id;
        }
        ReloadList(all);
    } else if (Is(command, "Save")) {
        if (m_current >= 0) {
            Save(m_current);
        }
    } else if (Is(command, "SaveAs") || Is(command, "SaveACopy")) {
        const bool copy = Is(command, "SaveACopy");
        const char* typed = arguments ? arguments : "";
        // All of this must hold before the text is taken as the answer to a waiting question: a
        // SaveAs from a menu or script, or a SaveACopy while a SaveAs is waited for, is an
        // ordinary command for the current document. The sender may be null, so it is tested
        // before it is compared.
        if (m_pendingSave && m_pendingSave->m_onCommandLine && m_pendingSave->m_copy == copy &&
            sender && StringEqualsNoCase(sender, "CommandLine")) {
            // The answer to "Save as:" belongs to the document that asked, current or not.
            FinishPendingSave(false, TypedPath(typed, IndexOfId(m_pendingSave->m_docId)));
        } else if (m_current >= 0) {
            const std::string path = TypedPath(typed, m_current);
            copy ? SaveACopy(m_current, path.c_str()) : SaveAs(m_current, path.c_str());
        }
    } else if (Is(command, "SaveAsWithDialog") || Is(command, "SaveACopyWithDialog")) {
        if (m_current >= 0) {
            // Returns before the name is known; AdvanceOpenDocs or the branch above completes the
            // save later.
            StartSaveDialog(m_current, Is(command, "SaveACopyWithDialog"));
        }
    } else if (Is(command, "GiveFocusToDoc")) {
        if (g_guiManager && GetCurrentView()) {
            g_guiManager->SetFocus(GetCurrentView());
        }
    } else {
        return Widget::HandleCommand(sender, command, arguments);
    }
    return g_nothing;
}

// Paths come in row order, one to a line, with no line break after the last. Folder rows have a
// negative document index and are left out even when selected; with nothing selected the text is
// empty.
std::string DocViewManager::SelectedPaths(bool backslashes)
{
    std::string text;
    for (const FileListRow& row : m_rows) {
        if (!row.m_selected || row.m_docIndex < 0) {
            continue;
        }
        if (!text.empty()) {
            text += "\n";
        }
        text += GetDocument(row.m_docIndex).GetFilename();
    }
    // Works on the joined text, so "/src/a.cpp" becomes "\src\a.cpp" in each line alike.
    if (backslashes) {
        for (char& c : text) {
            if (c == '/') {
                c = '\\';
            }
        }
    }
    return text;
}
