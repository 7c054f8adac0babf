// The open and save dialogs. A desktop file chooser runs on a thread of its own and only
// queues what the user chose; the main thread opens or saves at its next advance. Without a
// chooser the command line asks for the path instead, so every command still works.

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/file_dialog_runner.h"
#include "gui/gui_manager.h"
#include "gui/prompt_request.h"
#include "gui/status_bar.h"
#include "system/file_helpers.h"

#include <cstdlib>
#include <utility>

namespace {

// Tells the user as well as the caller. A runner that has finished but has not been reset yet does
// not count as open, so a new dialog may take its place.
bool DialogStillOpen(const std::unique_ptr<FileDialogRunner>& dialog)
{
    if (dialog && !dialog->IsFinished()) {
        if (g_statusBar) {
            g_statusBar->ShowMessage("A file dialog is already open");
        }
        return true;
    }
    return false;
}

}  // namespace

void DocViewManager::StartOpenDialog(const std::string& folder)
{
    if (DialogStillOpen(m_dialog)) {
        return;
    }
    const std::string chooser = FileChooser::FindInstalled();
    if (chooser.empty()) {
        // What the user types comes back as an ordinary "Open" command, where TypedPath completes
        // it. Nothing is remembered here, so an unanswered request needs no clearing up.
        if (g_requestCommandLineInput) {
            g_requestCommandLineInput("Open file:", folder.c_str(), "DocViewManager", "Open");
        }
        return;
    }
    m_dialog = std::make_unique<FileDialogRunner>(
        chooser, FileChooser::Mode::Open, folder, [this](std::vector<std::string> paths) {
            // Runs on the dialog's thread, so it touches nothing but the queue, and that under the
            // lock. Documents and widgets belong to the main thread, which picks the paths up in
            // AdvanceOpenDocs.
            ScopedCriticalSection lock(m_openQueueLock, "OpenDialogThreadProc");
            for (std::string& path : paths) {
                m_openQueue.push_back(std::move(path));
            }
        });
    // A runner that did not start is dropped at once, so that it cannot be mistaken for an open
    // dialog.
    if (!m_dialog->Start()) {
        m_dialog.reset();
    }
}

// m_pendingSave is set only after the question is really open, so every false return leaves no
// save waiting. The caller may then add to it what should follow, such as closing the document.
// The index must be valid.
bool DocViewManager::StartSaveDialog(int index, bool copy)
{
    const int id = m_docs[index].m_id;
    if (WaitsForName(id)) {
        return true;
    }
    // One name is asked for at a time, for one document.
    if (m_pendingSave) {
        if (g_statusBar) {
            g_statusBar->ShowMessage("A file dialog is already open");
        }
        return false;
    }
    if (DialogStillOpen(m_dialog)) {
        return false;
    }
    Document& doc = GetDocument(index);
    // A document without a folder gets an empty suggestion instead of a bare file name.
    std::string initial = doc.m_path.m_directory.empty()
                              ? std::string()
                              : doc.m_path.m_directory + doc.m_path.m_filename;
    NormalisePath(initial);
    PendingSave pending;
    pending.m_docId = id;
    pending.m_copy = copy;
    const std::string chooser = FileChooser::FindInstalled();
    if (chooser.empty()) {
        pending.m_onCommandLine = true;
        // The command named here must match pending.m_copy, because HandleCommand compares the two
        // to recognise the answer.
        if (!g_requestCommandLineInput ||
            !g_requestCommandLineInput("Save as:", initial.c_str(), "DocViewManager",
                                       copy ? "SaveACopy" : "SaveAs")) {
            return false;
        }
        m_pendingSave = std::move(pending);
        return true;
    }
    m_dialog = std::make_unique<FileDialogRunner>(
        chooser, FileChooser::Mode::Save, initial, [this](std::vector<std::string> paths) {
            ScopedCriticalSection lock(m_openQueueLock, "SaveDialogThreadProc");
            // Relies on the runner delivering at least one path. A cancelled chooser shows itself
            // to AdvanceOpenDocs by leaving this string empty.
            m_chosenSavePath = std::move(paths.front());
        });
    if (!m_dialog->Start()) {
        m_dialog.reset();
        return false;
    }
    m_pendingSave = std::move(pending);
    return true;
}

// Call it only while m_pendingSave is set. A document closed in the meantime is treated like a
// cancelled name: nothing is saved and nothing further is closed.
void DocViewManager::FinishPendingSave(bool cancelled, const std::string& path)
{
    // Moved out and cleared before saving, because the steps that follow may ask for another
    // document's name, and StartSaveDialog refuses that while a save is pending.
    const PendingSave pending = std::move(*m_pendingSave);
    m_pendingSave.reset();
    int index = IndexOfId(pending.m_docId);
    bool saved = false;
    if (index >= 0 && !cancelled) {
        saved = pending.m_copy ? SaveACopy(index, path.c_str()) : SaveAs(index, path.c_str());
    }
    if (!saved) {
        // The quit stops here, and its answers so far no longer stand.
        if (pending.m_then == AfterNaming::Quit) {
            for (Entry& entry : m_docs) {
                entry.m_view->GetDocument().m_dontAskToSave = false;
            }
        }
        return;
    }
    // The index is looked up again because a save under a new name can move the document in the
    // sorted list. It has just been saved, so it closes without a question.
    if (pending.m_closeDoc && (index = IndexOfId(pending.m_docId)) >= 0) {
        CloseDoc(index, false);
        RebuildRows();
    }
    // Each of these may stop again at the next document without a name, which sets a new
    // m_pendingSave and later leads back here. That way a chain of several untitled documents is
    // worked off one name at a time.
    switch (pending.m_then) {
    case AfterNaming::CloseAll:
        CloseAll();
        break;
    case AfterNaming::CloseList:
        CloseList(pending.m_closeNext);
        break;
    case AfterNaming::Quit:
        if (g_guiManager) {
            g_guiManager->RequestExit();
        }
        break;
    case AfterNaming::Nothing:
        break;
    }
}

void DocViewManager::AdvanceOpenDocs()
{
    // Read before the lock: a chooser that has finished has delivered its answer by then.
    const bool dialogFinished = m_dialog && m_dialog->IsFinished();
    // Swapping empties the shared members and holds the lock only briefly, so the dialog's thread
    // can deliver again while files are being opened.
    std::vector<std::string> toOpen;
    std::string savePath;
    {
        ScopedCriticalSection lock(m_openQueueLock, "DVM::AdvanceOpenDocs");
        toOpen.swap(m_openQueue);
        savePath.swap(m_chosenSavePath);
    }
    // Opening shows a progress box and runs the main loop: never under the lock.
    for (const std::string& path : toOpen) {
        Open(path.c_str());
    }
    if (dialogFinished) {
        m_dialog.reset();
    }
    if (m_pendingSave) {
        // Without a g_commandLineWaiting callback the command line counts as no longer waiting,
        // and the save is cancelled.
        const bool commandLineDropped = m_pendingSave->m_onCommandLine &&
                                        !(g_commandLineWaiting && g_commandLineWaiting());
        if (!savePath.empty()) {
            // A path wins over the signs of a cancel, since a chooser that delivered one has also
            // finished and been reset above. With no path, a chooser that is gone or a command
            // line that was left means the user cancelled; while either is still open the save
            // goes on waiting.
            FinishPendingSave(false, savePath);
        } else if (commandLineDropped || (!m_pendingSave->m_onCommandLine && !m_dialog)) {
            FinishPendingSave(true);
        }
    }
}

std::string DocViewManager::TypedPath(const char* path, int index)
{
    const std::string typed = path;
    const char* home = getenv("HOME");
    // Only the tilde is cut off, so its slash joins the parts: with HOME as "/home/u", "~/a.txt"
    // becomes "/home/u/a.txt".
    if (typed.rfind("~/", 0) == 0 && home && *home) {
        return std::string(home) + typed.substr(1);
    }
    // An empty text stays empty rather than turning into the folder itself, and paths starting
    // with "/" or "$" pass through as typed.
    if (typed.empty() || typed[0] == '/' || typed[0] == '$') {
        return typed;
    }
    const std::string folder =
        index >= 0 && index < NumDocs() ? GetDocument(index).m_path.m_directory : std::string();
    // The slash is added only where the folder lacks one: "b.txt" gives "/src/b.txt" for both
    // "/src" and "/src/". With no folder the home is used, and without HOME the text stays
    // relative.
    if (!folder.empty()) {
        return folder + (folder.back() == '/' ? "" : "/") + typed;
    }
    return home && *home ? std::string(home) + "/" + typed : typed;
}
