// The find bar's command words, from its buttons, its edit boxes, key bindings and menus.

#include "editor/find_bar.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/file_dialog_runner.h"
#include "gui/edit_box.h"
#include "gui/status_bar.h"
#include "gui/tick_box.h"
#include "lib/string_utils.h"
#include "system/file_helpers.h"

// These are the same words HandleCommand branches on. A word added to one list has to be added to
// the other, or it is either refused here or claimed here and then answered with null.
bool FindBar::HandlesCommand(const char* command)
{
    return IsAmong(command, {"CdButton", "BrowseButton", "FindNextButton", "FindInDoc",
                             "ReplaceButton", "ReplaceInDoc", "ReplaceAllButton",
                             "ReplaceAllInDoc", "GoButton", "EditBoxReturn", "close",
                             "insert_text", "open", "toggleHidden", "stop", "setMode",
                             "NextEditBox", "PrevEditBox"});
}

// Null marks a refused command, g_nothing one that was carried out. Here "close" only stops the
// search and leaves the bar open, so a second "close" is needed to shut it.
char* FindBar::HandleBusyCommand(const char* command)
{
    if (IsAmong(command, {"close", "stop"})) {
        StopFilesSearch();
        return g_nothing;
    }
    if (g_statusBar) {
        g_statusBar->ShowError(m_mode == FindBarMode::FindInFiles
                                   ? "Find-in-files is busy. Command ignored."
                                   : "Replace-in-files is busy. Command ignored.");
    }
    return nullptr;
}

char* FindBar::HandleCommand(const char* sender, const char* command, const char* arguments)
{
    // Tested before any word is looked at, because the running search still depends on m_mode: the
    // final report and the choice between finding and replacing read it, so setMode must not get
    // through.
    if (IsBusy()) {
        return HandleBusyCommand(command);
    }
    const bool directionInverse = GetBoolArg(arguments, "directionInverse", false);
    if (IsAmong(command, {"CdButton"})) {
        SetPathToCurrentFolder();
    } else if (IsAmong(command, {"BrowseButton"})) {
        Browse();
    } else if (IsAmong(command, {"FindNextButton", "FindInDoc"})) {
        FindInDoc(directionInverse);
    } else if (IsAmong(command, {"ReplaceButton", "ReplaceInDoc"})) {
        ReplaceInDoc();
    } else if (IsAmong(command, {"ReplaceAllButton", "ReplaceAllInDoc"})) {
        ReplaceAllInDoc();
    } else if (IsAmong(command, {"GoButton"})) {
        StartFilesSearch();
    } else if (IsAmong(command, {"EditBoxReturn"})) {
        // Return does the main action of the mode, as the button of that mode would. The direction
        // is never inverted this way.
        if (m_mode == FindBarMode::Find) {
            FindInDoc(false);
        } else if (m_mode == FindBarMode::Replace) {
            ReplaceInDoc();
        } else {
            StartFilesSearch();
        }
    } else if (IsAmong(command, {"close"})) {
        CloseBar();
    } else if (IsAmong(command, {"insert_text"})) {
        if (EditBox* box = CurrentEditBox()) {
            // The caller is given g_nothing whatever the box answers, so the box's own result is
            // released here.
            DeleteCommandResult(box->HandleCommand(sender, command, arguments));
        }
    } else if (IsAmong(command, {"open"})) {
        OpenBar();
    } else if (IsAmong(command, {"toggleHidden"})) {
        if (IsHidden()) {
            OpenBar();
        } else {
            CloseBar();
        }
    } else if (IsAmong(command, {"stop"})) {
        // Nothing runs.
    } else if (IsAmong(command, {"setMode"})) {
        SetMode(GetIntArg(arguments, "mode", -1));
    } else if (IsAmong(command, {"NextEditBox", "PrevEditBox"})) {
        SelectNextEditBox(IsAmong(command, {"NextEditBox"}));
    } else {
        // Only an unknown word ends in null. A known word returns g_nothing even when its action
        // found nothing to do, such as a find without a document.
        return nullptr;
    }
    return g_nothing;
}

void FindBar::SetPathToCurrentFolder()
{
    DocView* view = CurrentView();
    if (!view) {
        return;
    }
    std::string folder = view->GetDocument().m_path.m_directory;
    // A document without a folder, such as an untitled one, leaves the Path box as it was.
    if (folder.empty()) {
        return;
    }
    NormalisePath(folder);
    m_pathBox->SetText(folder.c_str());
}

// The desktop's folder chooser, on a thread of its own so the window keeps drawing. It starts
// in the Path box's folder (the root folder without a document); the next frames put the
// answer into the Path box.
void FindBar::Browse()
{
    // One chooser at a time: m_browser stays set until Advance sees that it has finished.
    if (m_browser) {
        return;
    }
    // Kept in a member because it is also the answer when the user cancels, long after this method
    // has returned.
    m_browseStart = CurrentView() ? m_pathBox->GetText() : std::string("/");
    const std::string chooser = FileChooser::FindInstalled();
    if (!chooser.empty()) {
        m_browser = std::make_unique<FileDialogRunner>(
            chooser, FileChooser::Mode::Folder, m_browseStart,
            [this](std::vector<std::string> paths) {
                // The callback only stores the answer under the lock. The Path box is changed
                // later, from Advance, through TakeBrowsedFolder.
                std::lock_guard<std::mutex> lock(m_browsedLock);
                m_browsed = paths.empty() ? std::string() : paths.front();
            });
        if (m_browser->Start()) {
            return;
        }
        // A runner that did not start must go, or the test at the top would block every later
        // Browse.
        m_browser.reset();
    }
    // With no chooser to run, an empty answer is taken at once, so this ends exactly like a
    // cancelled dialog.
    std::lock_guard<std::mutex> lock(m_browsedLock);
    m_browsed = std::string();
    TakeBrowsedFolderLocked();
}

// The chooser hands over nothing when the user cancelled or it failed.
void FindBar::TakeBrowsedFolder()
{
    std::lock_guard<std::mutex> lock(m_browsedLock);
    // The runner can finish without having stored an answer; an empty string then stands for a
    // cancelled dialog.
    if (!m_browsed) {
        m_browsed = std::string();
    }
    TakeBrowsedFolderLocked();
}

// Cancelled or failed: the start folder stays, tidied.
void FindBar::TakeBrowsedFolderLocked()
{
    // The caller holds m_browsedLock and has given m_browsed a value, since reading an empty
    // optional is undefined. Clearing it afterwards keeps this answer from being taken for the
    // next dialog's.
    std::string folder = *m_browsed;
    m_browsed.reset();
    if (folder.empty()) {
        if (g_statusBar) {
            g_statusBar->ShowError("Browse for folder failed");
        }
        folder = m_browseStart;
    }
    NormalisePath(folder);
    m_pathBox->SetText(folder.c_str());
}
