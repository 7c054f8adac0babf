// Opening, closing, reloading, saving and deleting documents, with the user's questions.

#include "config/keyboard_shortcut_manager.h"
#include "config/settings_folder.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/document_commands.h"
#include "editor/document_save.h"
#include "editor/highlighter_language.h"
#include "editor/recent_files.h"
#include "gui/gui_manager.h"
#include "gui/stacking_container.h"
#include "gui/status_bar.h"
#include "lib/string_utils.h"
#include "platform/font.h"
#include "platform/message_dialog.h"
#include "system/file_helpers.h"
#include "system/file_update_watcher.h"
#include "system/save_leftovers.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

// Opens files into views, and closes, reloads, saves, renames and deletes the documents in m_docs,
// asking the user where changes or files could be lost. Open and ReloadDoc both load through
// OpenWithoutMakingCurrent, and a reload is a CloseDoc followed by a fresh load. An index into
// m_docs holds only until the next insertion or removal, so work that spans several documents
// carries ids and looks each one up again. Saving an untitled document cannot finish in the call:
// it returns false and leaves m_pendingSave describing the question, and the bulk closes and the
// quit record there how to go on. The dialogs come from Ask, while failures go to the status bar
// if there is one.
MessageDialogResult Ask(const std::string& text, MessageDialogKind kind)
{
    return MessageDialog("Scrivlet", text.c_str(), kind);
}

// The user's own configuration files have names that work from any folder.
std::string ResolvePseudoPath(const char* path)
{
    if (StringEqualsNoCase(path, "$user_menu_config")) {
        return HomeFilePath("user_menus_config.txt");
    }
    if (StringEqualsNoCase(path, "$user_keys_config")) {
        // The shortcut manager's own path wins; the path in the home folder serves only while
        // there is no manager.
        return g_keyboardShortcutManager ? g_keyboardShortcutManager->m_userFilePath
                                         : HomeFilePath("user_keys_config.txt");
    }
    if (StringEqualsNoCase(path, "$user_startup_py")) {
        return HomeFilePath("user_startup.py");
    }
    return path;
}

void ShowSaveFailure(const Document& doc, const std::string& target)
{
    // Without a status bar the failure shows only in the false that the caller returns.
    if (g_statusBar) {
        g_statusBar->ShowError("Couldn't save file %s%s", target.c_str(),
                               SaveFailureDetail(doc.LastSaveFailure()).c_str());
    }
}

}  // namespace

int DocViewManager::FindByPath(const std::string& path) const
{
    for (size_t i = 0; i < m_docs.size(); ++i) {
        // Case is ignored, so "Notes.txt" finds an open "notes.txt". Opening and the save checks
        // both rely on this to keep one entry for each path.
        if (strcasecmp(m_docs[i].m_view->GetDocument().GetFilename(), path.c_str()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DocViewManager::IndexOfId(int id) const
{
    for (size_t i = 0; i < m_docs.size(); ++i) {
        if (m_docs[i].m_id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<int> DocViewManager::IdsOf(const std::vector<int>& indices) const
{
    std::vector<int> ids;
    for (const int index : indices) {
        // The indices are not range-checked, so they must be fresh from m_rows or m_docs. The
        // order is kept.
        ids.push_back(m_docs[index].m_id);
    }
    return ids;
}

int DocViewManager::Open(const char* path)
{
    const int index = OpenWithoutMakingCurrent(path);
    if (index >= 0) {
        // An open document is made current even when the user refused to reload it, since it is
        // still found by its path.
        MakeCurrent(index);
    }
    return index;
}

int DocViewManager::OpenFileToWaitFor(const char* path)
{
    const int index = Open(path);
    return index >= 0 ? m_docs[static_cast<size_t>(index)].m_id : -1;
}

// Returns the index of the document, or -1 for an empty path or a failed load. The current
// document is left for the caller to choose, which lets ReloadDoc refresh a document in the
// background.
int DocViewManager::OpenWithoutMakingCurrent(const char* path)
{
    const std::string resolved = ResolvePseudoPath(path);
    if (resolved.empty()) {
        return -1;
    }
    const std::string fullPath = FilePath(resolved.c_str()).m_fullPath;
    const int existing = FindByPath(fullPath);
    if (existing >= 0) {
        // The reload may remove the entry and insert a new one, so the index is looked up again
        // afterwards. A refused reload still finds the old document; a failed reopening finds none
        // and gives -1.
        ReloadDoc(existing, false);
        return FindByPath(fullPath);
    }

    Widget* parent = DocContainer() ? static_cast<Widget*>(DocContainer()) : this;
    auto view = std::make_unique<DocView>(parent);
    view->SetRect(210, 20, 600, 700);
    RemoveLeftoversOfSaves(fullPath.c_str());
    const bool loaded = LoadDocumentWithProgress(view->GetDocument(), fullPath.c_str());
    m_openSetChanged = true;
    int index = -1;
    if (loaded) {
        if (m_inContainer == m_blankWidget.get()) {
            TakeOutOfContainer();
        }
        // Done only after the load succeeded, so a failed open keeps the untitled document. It
        // must also come before Insert, which sorts the new file in and could put it at index 0,
        // where this would then close it.
        if (m_replaceUntitled && !m_docs.empty() && !GetDocument(0).IsModified()) {
            CloseDoc(0, false);
        }
        index = Insert(std::move(view));
    } else if (g_statusBar) {
        // On failure the view was not moved into m_docs, so it still owns the Document and this
        // reference holds until the function returns, when the view is destroyed.
        const std::string& reason = view->GetDocument().LoadError();
        if (reason.empty()) {
            g_statusBar->ShowError("Couldn't open file %s", fullPath.c_str());
        } else {
            g_statusBar->ShowError("Couldn't open file %s (%s)", fullPath.c_str(), reason.c_str());
        }
    }
    // Reached after a failed load too, so that the error can be seen, but not for a file that was
    // already open.
    if (g_windowManager) {
        g_windowManager->BringToFront();
    }
    return index;
}

int DocViewManager::NewUntitled()
{
    std::vector<std::string> paths;
    for (Entry& entry : m_docs) {
        paths.emplace_back(entry.m_view->GetDocument().GetFilename());
    }
    char name[64];
    // The number is padded to three digits: 7 becomes "007", while 1000 is written in full.
    std::snprintf(name, sizeof name, "%s%03d", kUntitledPrefix, NextUntitledNumber(paths));
    Widget* parent = DocContainer() ? static_cast<Widget*>(DocContainer()) : this;
    auto view = std::make_unique<DocView>(parent);
    view->GetDocument().SetUntitledName(name);
    if (m_inContainer == m_blankWidget.get()) {
        TakeOutOfContainer();
    }
    const int index = Insert(std::move(view));
    MakeCurrent(index);
    return index;
}

// False means the document is still open, or the index was out of range. After true the view and
// its Document are destroyed, later indices have moved down by one, and references to the document
// must not be used.
bool DocViewManager::CloseDoc(int index, bool ask)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    Document& doc = GetDocument(index);
    const std::string path = doc.GetFilename();
    if (ask && doc.IsModified()) {
        const MessageDialogResult answer =
            Ask("Save changes to " + path, MessageDialogKind::YesNoCancel);
        if (answer == ResultYes) {
            // An untitled document needs a name first: the save dialog asks for it, and the
            // document stays open until it is saved under that name.
            if (IsUntitledPath(path)) {
                // True guarantees that m_pendingSave is set and belongs to this document, so it
                // can be dereferenced. The close itself still reports false, and callers tell
                // waiting from cancelling with WaitsForName.
                if (StartSaveDialog(index, false)) {
                    m_pendingSave->m_closeDoc = true;
                }
                return false;
            }
            if (!doc.Save()) {
                return false;
            }
        } else if (answer != ResultNo) {
            return false;
        }
    }
    // An untitled document has no folder, so it enters neither the recent files nor the remembered
    // set.
    if (!doc.m_path.m_directory.empty()) {
        g_recentFiles.Add(path);
        m_openSetChanged = true;
    }

    DocView* view = m_docs[index].m_view.get();
    // The container and the focus pointers below must let go of the view before erase destroys it,
    // or they would point at freed memory. The focus falls back to the file list, also when the
    // last document closes.
    if (m_inContainer == view) {
        TakeOutOfContainer();
    }
    if (g_guiManager && (g_guiManager->m_focus == view || m_docs.size() == 1)) {
        g_guiManager->SetFocus(this);
    }
    if (g_guiManager && g_guiManager->m_focusBeforeModal == view) {
        g_guiManager->m_focusBeforeModal = this;
    }
    m_docs.erase(m_docs.begin() + index);
    // The old index may now name another document or none, so it is dropped before the rows are
    // rebuilt and the most recently used remaining document is chosen.
    m_current = -1;
    RebuildRows();
    const int next = MruIndex(0);
    if (next >= 0) {
        SetCurrent(next);
    } else {
        RefreshLayout();
    }
    return true;
}

// True means the document is up to date as far as asked, including when nothing had to be
// reloaded. A real reload replaces the view, the Document and the entry, so callers must look the
// index up again.
bool DocViewManager::ReloadDoc(int index, bool force)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    Document& doc = GetDocument(index);
    const std::string path = doc.GetFilename();
    // Checked before anything is closed: with the file gone, the open text may be the only copy
    // left.
    if (!FileExists(path.c_str())) {
        if (g_statusBar) {
            g_statusBar->ShowMessage("Can't reload: file does not exist in the filesystem");
        }
        return false;
    }
    // Only a file that changed on disk is worth reloading unasked: the user's own edits to a
    // file nobody else touched are never offered for throwing away.
    if (!force && !doc.IsChangedOnDisk()) {
        return true;
    }
    if (doc.IsModified()) {
        const std::string text =
            "Attempting to reload\n" + path + " is locally modified.\nYou will lose your changes?";
        if (Ask(text, MessageDialogKind::OkCancel) != ResultOk) {
            if (g_statusBar) {
                g_statusBar->ShowError("Can't reload without abandoning changes");
            }
            return false;
        }
    }
    // Everything to be carried over is copied here, because CloseDoc destroys both the Document
    // and the view; after it, doc and oldView must not be touched.
    const int cursorX = doc.m_cursorX;
    const int cursorY = doc.m_cursorY;
    const DocView& oldView = *m_docs[index].m_view;
    const double hScroll = oldView.m_hScrollTarget;
    const double vScroll = oldView.m_vScrollTarget;
    const int stamp = m_docs[index].m_stamp;
    const bool wasCurrent = index == m_current;
    const std::string fileName = doc.m_path.m_filename;
    CloseDoc(index, false);
    const int reopened = OpenWithoutMakingCurrent(path.c_str());
    if (reopened < 0) {
        if (g_statusBar) {
            g_statusBar->ShowError("Reload failed - couldn't reopen file %s", path.c_str());
        }
        return false;
    }
    GetDocument(reopened).SetCursor(cursorX, cursorY, false);
    DocView& view = *m_docs[reopened].m_view;
    // The offset and its target are set together, so the view appears at the old place instead of
    // scrolling there from the top.
    view.m_hScroll = view.m_hScrollTarget = hScroll;
    view.m_vScroll = view.m_vScrollTarget = vScroll;
    // The old stamp keeps a background document at its place in the most-recently-used order. Only
    // one that was current gets a new stamp, through MakeCurrent below.
    m_docs[reopened].m_stamp = stamp;
    if (g_statusBar) {
        g_statusBar->ShowMessage("%s reloaded", fileName.c_str());
    }
    if (wasCurrent) {
        MakeCurrent(reopened);
    }
    return true;
}

// False covers a bad index, a refusal and a failed write, but also an untitled document whose name
// is still being asked for; callers check WaitsForName to tell them apart.
bool DocViewManager::Save(int index)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    Document& doc = GetDocument(index);
    if (IsUntitledPath(doc.GetFilename())) {
        StartSaveDialog(index, false);
        return false;
    }
    // The file is looked at afresh: another program's change of a moment ago, which the
    // watcher may not have heard of yet, is asked about too. A file another program removed is
    // simply written again.
    g_fileUpdateWatcher.GetStampForce(doc.GetFilename());
    if (doc.IsChangedOnDisk() && !doc.IsDeletedOnDisk()) {
        const char* text =
            "File has been externally modified since it was opened.\nDo you want to overwrite it?";
        if (Ask(text, MessageDialogKind::YesNo) != ResultYes) {
            return false;
        }
    }
    return SaveDocument(doc);
}

// The checks SaveAs and SaveACopy share; the full target path, or empty when refused.
std::string DocViewManager::CheckSaveTarget(const char* path)
{
    const FilePath target(path);
    // The path is dereferenced, so it must not be null; an empty one is refused here.
    if (!*path || target.m_directory.empty() || target.m_filename.empty()) {
        if (g_statusBar) {
            g_statusBar->ShowError("Couldn't 'Save As'. Filename '%s' was invalid", path);
        }
        return {};
    }
    // The search covers all open documents, the one being saved included, so saving under its own
    // present name is refused too. Otherwise two entries could share a path and FindByPath would
    // only ever reach the first.
    if (FindByPath(target.m_fullPath) >= 0) {
        Ask("A file with that name is already open.\nPlease close it before saving over it.",
            MessageDialogKind::Ok);
        return {};
    }
    if (FileExists(target.m_fullPath.c_str()) &&
        Ask("A file with that name already exists.\nDo you wish to overwrite it?\n",
            MessageDialogKind::OkCancel) != ResultOk) {
        return {};
    }
    return target.m_fullPath;
}

// Writes the document under the new name, then takes its entry out and inserts it again to keep
// m_docs sorted. The document ends up current, whichever was before, and its index may differ.
bool DocViewManager::SaveAs(int index, const char* path)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    const std::string target = CheckSaveTarget(path);
    if (target.empty()) {
        return false;
    }
    Document& doc = GetDocument(index);
    if (!doc.SaveAs(target.c_str())) {
        ShowSaveFailure(doc, target);
        return false;
    }
    // A name that matches no language leaves the present highlighting in place.
    if (HighlighterLanguage* language = FindLanguageForFile(target.c_str())) {
        doc.m_language = language;
    }
    // The new name may sort elsewhere in the list.
    Entry entry = std::move(m_docs[index]);
    m_docs.erase(m_docs.begin() + index);
    // Removing an entry moves the later ones down: with index 2 removed, a current 5 becomes 4. If
    // the removed entry was current itself, there is none until MakeCurrent.
    if (m_current > index) {
        --m_current;
    } else if (m_current == index) {
        m_current = -1;
    }
    const int stamp = entry.m_stamp;
    // Passing the old id keeps the document's identity, so a list of ids or a waiting question
    // still finds it after the move.
    const int reinserted = Insert(std::move(entry.m_view), entry.m_id);
    m_docs[reinserted].m_stamp = stamp;
    MakeCurrent(reinserted);
    RebuildRows();
    m_openSetChanged = true;
    return true;
}

bool DocViewManager::SaveACopy(int index, const char* path)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    const std::string target = CheckSaveTarget(path);
    if (target.empty()) {
        return false;
    }
    // Only the file is written: the document keeps its name, its entry and its place in the list.
    if (!GetDocument(index).WriteFile(target.c_str())) {
        ShowSaveFailure(GetDocument(index), target);
        return false;
    }
    return true;
}

bool DocViewManager::DeleteDoc(int index, bool ask)
{
    if (index < 0 || index >= NumDocs()) {
        return false;
    }
    const std::string path = GetDocument(index).GetFilename();
    if (ask && Ask("Delete file " + path + "\n\nAre you sure?", MessageDialogKind::OkCancel) !=
                   ResultOk) {
        return false;
    }
    // The file goes first, so if removal fails the document stays open. The close that follows
    // asks nothing, and unsaved changes go with it.
    if (!RemoveFile(path.c_str())) {
        if (g_statusBar) {
            g_statusBar->ShowError("Delete file failed. Maybe you don't have permissions.");
        }
        return false;
    }
    CloseDoc(index, false);
    RebuildRows();
    return true;
}

bool DocViewManager::AskAndSaveBeforeQuit()
{
    bool stopped = false;
    for (int i = 0; i < NumDocs() && !stopped; ++i) {
        Document& doc = GetDocument(i);
        // The flag marks documents already answered with No, so a quit that resumes after a naming
        // does not ask about them again.
        if (!doc.IsModified() || doc.m_dontAskToSave) {
            continue;
        }
        const MessageDialogResult answer =
            Ask(std::string("Save changes to ") + doc.GetFilename(), MessageDialogKind::YesNoCancel);
        if (answer == ResultYes) {
            const int id = m_docs[i].m_id;
            if (!Save(i)) {
                // A failed Save has two meanings here: the document waits for its name, and the
                // quit is to resume, or the save was refused or failed, and the quit stops.
                // Returning directly in the first case keeps the No answers for the resumed quit.
                if (WaitsForName(id)) {
                    // The quit goes on once the untitled document has its name.
                    m_pendingSave->m_then = AfterNaming::Quit;
                    return false;
                }
                stopped = true;
            }
        } else if (answer == ResultNo) {
            doc.m_dontAskToSave = true;
        } else {
            stopped = true;
        }
    }
    // A stopped quit forgets the No answers, so the next attempt asks about those documents again.
    // Documents saved on the way stay saved.
    if (stopped) {
        for (Entry& entry : m_docs) {
            entry.m_view->GetDocument().m_dontAskToSave = false;
        }
    }
    return !stopped;
}

void DocViewManager::CloseAll()
{
    // Index 0 is taken each time because every close moves the rest down. The first document that
    // stays open ends the loop, which would otherwise ask about it for ever; those closed before
    // it stay closed.
    while (NumDocs() > 0) {
        const int id = m_docs[0].m_id;
        if (!CloseDoc(0, true)) {
            if (WaitsForName(id)) {
                m_pendingSave->m_then = AfterNaming::CloseAll;
            }
            break;
        }
    }
    RebuildRows();
}

void DocViewManager::CloseList(const std::vector<int>& ids)
{
    for (size_t k = 0; k < ids.size(); ++k) {
        const int index = IndexOfId(ids[k]);
        // A cancelled question leaves that document open and goes on with the others.
        if (index >= 0 && !CloseDoc(index, true) && WaitsForName(ids[k])) {
            m_pendingSave->m_then = AfterNaming::CloseList;
            // The ids after the waiting one are kept for later: with 4, 7 and 9 to close and 7
            // waiting for its name, only 9 is stored.
            m_pendingSave->m_closeNext.assign(ids.begin() + static_cast<long>(k) + 1, ids.end());
            break;
        }
    }
    RebuildRows();
}

void DocViewManager::ReloadList(const std::vector<int>& ids)
{
    // Reloading replaces the document's entry: each is found again by its identity.
    for (const int id : ids) {
        const int index = IndexOfId(id);
        if (index >= 0) {
            // The result is ignored, so a refused or failed reload does not hold back the others.
            ReloadDoc(index, false);
        }
    }
}

std::vector<int> DocViewManager::SelectedDocs() const
{
    std::vector<int> indices;
    for (const FileListRow& row : m_rows) {
        // Folder rows have a negative document index and are skipped, even when selected.
        if (row.m_selected && row.m_docIndex >= 0) {
            indices.push_back(row.m_docIndex);
        }
    }
    return IdsOf(indices);
}

std::vector<int> DocViewManager::DocsOfAnchorFolder() const
{
    std::vector<int> indices;
    // Collects the rows below the anchor up to the next folder row: with the anchor at 3 and a
    // folder at 6, rows 4 and 5. Without an anchor, at -1, the loop would start at row 0, which
    // the row >= 1 test turns into an empty result.
    for (int row = m_anchorRow + 1; row >= 1 && row < static_cast<int>(m_rows.size()); ++row) {
        if (m_rows[row].m_docIndex < 0) {
            break;
        }
        indices.push_back(m_rows[row].m_docIndex);
    }
    return IdsOf(indices);
}

void DocViewManager::CloseSelected()
{
    CloseList(SelectedDocs());
    const float h = static_cast<float>(std::max(1, g_propFont.m_charHeight));
    // The furthest scroll that still fills the panel: 30 rows of 16 pixels in a height of 200
    // allow 280. With 5 rows it is negative, -120, and the outer max below makes the target 0.
    const float lastVisible = static_cast<float>(m_rows.size()) * h - static_cast<float>(m_height);
    m_scrollTarget = std::max(0.0f, std::min(m_scrollTarget, lastVisible));
    // The old anchor row may have vanished or moved with the closed documents, so the anchor goes
    // to the current document's row.
    m_anchorRow = RowOf(m_current);
}
