// The open and save dialogs. A desktop file chooser runs on a thread of its own and only
// queues what the user chose; the main thread opens or saves at its next advance. Without a
// chooser the command line asks for the path instead, so every command still works.

#include "document/document.h"
#include "editor/command_line_request.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/file_dialog_runner.h"
#include "gui/status_bar.h"
#include "platform/file_helpers.h"

#include <cstdlib>
#include <utility>

namespace {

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
        if (g_requestCommandLineInput) {
            g_requestCommandLineInput("Open file:", folder.c_str(), "DocViewManager", "Open");
        }
        return;
    }
    m_dialog = std::make_unique<FileDialogRunner>(
        chooser, FileChooser::Mode::Open, folder, [this](std::vector<std::string> paths) {
            ScopedCriticalSection lock(m_openQueueLock, "OpenDialogThreadProc");
            for (std::string& path : paths) {
                m_openQueue.push_back(std::move(path));
            }
        });
    if (!m_dialog->Start()) {
        m_dialog.reset();
    }
}

void DocViewManager::StartSaveDialog(int index, bool copy)
{
    if (DialogStillOpen(m_dialog)) {
        return;
    }
    Document& doc = GetDocument(index);
    std::string initial = doc.m_path.m_directory.empty()
                              ? std::string()
                              : doc.m_path.m_directory + doc.m_path.m_filename;
    NormalisePath(initial);
    const std::string chooser = FileChooser::FindInstalled();
    if (chooser.empty()) {
        if (g_requestCommandLineInput) {
            g_requestCommandLineInput("Save as:", initial.c_str(), "DocViewManager",
                                      copy ? "SaveACopy" : "SaveAs");
        }
        return;
    }
    m_dialog = std::make_unique<FileDialogRunner>(
        chooser, FileChooser::Mode::Save, initial, [this, copy](std::vector<std::string> paths) {
            ScopedCriticalSection lock(m_openQueueLock, "SaveDialogThreadProc");
            m_pendingSavePath = std::move(paths.front());
            m_pendingSaveIsCopy = copy;
        });
    if (!m_dialog->Start()) {
        m_dialog.reset();
    }
}

void DocViewManager::AdvanceOpenDocs()
{
    std::vector<std::string> toOpen;
    std::string savePath;
    bool saveCopy = false;
    {
        ScopedCriticalSection lock(m_openQueueLock, "DVM::AdvanceOpenDocs");
        toOpen.swap(m_openQueue);
        savePath.swap(m_pendingSavePath);
        saveCopy = m_pendingSaveIsCopy;
    }
    // Opening shows a progress box and runs the main loop: never under the lock.
    for (const std::string& path : toOpen) {
        Open(path.c_str());
    }
    if (!savePath.empty() && m_current >= 0) {
        saveCopy ? SaveACopy(m_current, savePath.c_str()) : SaveAs(m_current, savePath.c_str());
    }
    if (m_dialog && m_dialog->IsFinished()) {
        m_dialog.reset();
    }
}

std::string DocViewManager::TypedPath(const char* path)
{
    const std::string typed = path;
    const char* home = getenv("HOME");
    if (typed.rfind("~/", 0) == 0 && home && *home) {
        return std::string(home) + typed.substr(1);
    }
    if (typed.empty() || typed[0] == '/' || typed[0] == '$') {
        return typed;
    }
    DocView* view = GetCurrentView();
    const std::string folder = view ? view->GetDocument().m_path.m_directory : std::string();
    if (!folder.empty()) {
        return folder + (folder.back() == '/' ? "" : "/") + typed;
    }
    return home && *home ? std::string(home) + "/" + typed : typed;
}
