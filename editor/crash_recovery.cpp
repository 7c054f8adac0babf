/*
 * Keeps a recovery journal on each loaded document and, at start-up, turns the journals left by
 * ended editors back into open documents. Advance attaches missing journals, hands write failures
 * from the store back to them and lets them write. OfferRestore claims left folders by their
 * locks, asks once, rebuilds each document through Restore, and has the new journals written
 * before the old folders are given up for removal. Both paths share the one store and a rising
 * file number.
 */
#include "editor/crash_recovery.h"

#include "document/document.h"
#include "editor/doc_view_manager.h"
#include "editor/recovery_format.h"
#include "editor/recovery_journal.h"
#include "gui/status_bar.h"
#include "lib/hi_res_time.h"
#include "platform/message_dialog.h"
#include "platform/window_manager.h"
#include "system/file_helpers.h"
#include "system/folder_lock.h"
#include "system/private_files.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

CrashRecovery* g_crashRecovery = nullptr;

namespace {

// Attach gives its files this ending and FindLeftFolders reads only files that have it, so a
// folder's lock file is passed over.
constexpr std::string_view kJournalSuffix = ".journal";

// An editor's folder that no running editor holds, with the documents it kept.
struct LeftFolder {
    std::string path;
    std::unique_ptr<FolderLock> lock;
    std::vector<RecoveryContents> documents;
};

bool EndsWith(const std::string& text, std::string_view suffix)
{
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() &&
           std::string_view(text).substr(text.size() - suffix.size()) == suffix;
}

std::vector<LeftFolder> FindLeftFolders(const std::string& root, const std::string& own)
{
    std::vector<LeftFolder> found;
    for (const std::string& name : ListPrivateEntries(root, PrivateEntryKind::Folder)) {
        const std::string path = root + "/" + name;
        if (path == own) {
            continue;
        }
        // A folder without its lock file is one an editor is making this moment.
        auto lock = std::make_unique<FolderLock>(path + "/lock", false);
        if (!lock->IsHeld()) {
            continue;
        }
        // The lock moves into the result and stays held while the user is asked, so the folder
        // remains claimed until OfferRestore hands it on.
        LeftFolder folder{path, std::move(lock), {}};
        std::vector<std::string> files = ListPrivateEntries(path, PrivateEntryKind::File);
        // In the order the documents were first changed.
        std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
            // Compares the leading numbers, since as text "10.journal" would sort before
            // "2.journal".
            return std::atoi(a.c_str()) < std::atoi(b.c_str());
        });
        for (const std::string& file : files) {
            std::string bytes;
            RecoveryContents contents;
            if (EndsWith(file, kJournalSuffix) && ReadPrivateFile(path + "/" + file, &bytes) &&
                ParseRecoveryFile(std::move(bytes), &contents)) {
                folder.documents.push_back(std::move(contents));
            }
        }
        // A folder without one readable journal is returned too: it adds nothing to the question
        // but is still cleared away.
        found.push_back(std::move(folder));
    }
    return found;
}

bool SameVersion(const FileStamp& a, const FileStamp& b)
{
    return a.m_exists == b.m_exists && a.m_size == b.m_size && a.m_seconds == b.m_seconds &&
           a.m_nanoseconds == b.m_nanoseconds;
}

void ShowTitleBeforeQuestion(DocViewManager& documents)
{
    documents.m_title = documents.WindowTitle();
    if (g_windowManager) {
        g_windowManager->SetTitle(documents.m_title.c_str());
    }
}

}  // namespace

CrashRecovery::CrashRecovery(const std::string& homeFolder)
    : m_recoveryFolder(homeFolder + "/recovery"), m_store(m_recoveryFolder)
{
}

CrashRecovery::~CrashRecovery()
{
    // The journals were made with m_store, which is destroyed after this body, so they are let go
    // first. A journal of another kind stays on its document.
    if (g_docViewManager) {
        for (int i = 0; i < g_docViewManager->NumDocs(); ++i) {
            Document& doc = g_docViewManager->GetDocument(i);
            if (dynamic_cast<RecoveryJournal*>(doc.m_journal.get())) {
                doc.m_journal.reset();
            }
        }
    }
}

void CrashRecovery::Attach(Document& doc, bool snapshotFirst)
{
    // The number goes up before use, so the first file is "1.journal" and no number comes twice
    // from this object; a later restore sorts by it.
    doc.m_journal = std::make_unique<RecoveryJournal>(
        doc, m_store, std::to_string(++m_lastFileNumber) + std::string(kJournalSuffix),
        snapshotFirst);
}

void CrashRecovery::AdvanceJournals(DocViewManager& documents, double now, bool promptly)
{
    if (!m_store.IsWorking()) {
        return;
    }
    // The failures are taken once, before the loop, so that each document's journal is compared
    // with the same list.
    const std::vector<RecoveryStore::Failure> failures = m_store.TakeFailures();
    for (int i = 0; i < documents.NumDocs(); ++i) {
        Document& doc = documents.GetDocument(i);
        // A document still loading is passed over and gets its journal in a later call.
        if (doc.IsLoading()) {
            continue;
        }
        if (!doc.m_journal) {
            Attach(doc, false);
        }
        auto* journal = dynamic_cast<RecoveryJournal*>(doc.m_journal.get());
        if (!journal) {
            continue;
        }
        for (const RecoveryStore::Failure& failure : failures) {
            if (failure.name == journal->FileName()) {
                journal->WriteFailed();
                // At most one message is shown in this object's lifetime, but each journal whose
                // file failed is still told.
                if (!m_failureShown && g_statusBar) {
                    g_statusBar->ShowError("Couldn't keep the unsaved changes of %s for recovery (%s)",
                                           doc.GetFilename(), failure.reason.c_str());
                }
                m_failureShown = true;
            }
        }
        journal->Advance(now, promptly);
    }
}

void CrashRecovery::Advance(double now)
{
    if (g_docViewManager) {
        AdvanceJournals(*g_docViewManager, now, false);
    }
}

void CrashRecovery::OfferRestore(DocViewManager& documents)
{
    // Without a folder of its own this editor could not keep what it restores: the files wait
    // for a later start.
    if (!m_store.IsWorking()) {
        return;
    }
    std::vector<LeftFolder> folders = FindLeftFolders(m_recoveryFolder, m_store.Folder());
    size_t count = 0;
    for (const LeftFolder& folder : folders) {
        count += folder.documents.size();
    }
    bool restore = false;
    if (count > 0) {
        ShowTitleBeforeQuestion(documents);
        const std::string question =
            "Scrivlet ended last time without saving changes to " + std::to_string(count) +
            (count == 1 ? " document" : " documents") + ". Restore them?";
        restore = MessageDialog("Scrivlet", question.c_str(), MessageDialogKind::YesNo) ==
                  ResultYes;
    }
    std::string refused;
    if (restore) {
        for (LeftFolder& folder : folders) {
            for (RecoveryContents& contents : folder.documents) {
                // A returned text need not mean a loss: a document that came back under an
                // untitled name is listed too.
                const std::string problem = Restore(documents, contents);
                if (!problem.empty()) {
                    refused += "\n" + problem;
                }
            }
        }
        // The restored text is on disk in this editor's folder before the old folders go.
        AdvanceJournals(documents, GetHighResTime(), true);
    }
    // This runs whatever the answer was, and each lock is passed along with its folder.
    for (LeftFolder& folder : folders) {
        m_store.RemoveFolderAfterWork(folder.path, std::move(folder.lock));
    }
    if (!refused.empty()) {
        const std::string text = "Not every document came back as it was:" + refused;
        MessageDialog("Scrivlet", text.c_str(), MessageDialogKind::Ok);
    }
}

std::string CrashRecovery::Restore(DocViewManager& documents, RecoveryContents& contents)
{
    const RecoveryHeader& header = contents.header;
    int index = -1;
    bool wasOpen = false;
    std::string movedTo;
    if (!header.untitled) {
        index = documents.FindByPath(header.path);
        wasOpen = index >= 0;
        if (wasOpen) {
            documents.MakeCurrent(index);
        } else if (FileExists(header.path.c_str())) {
            index = documents.Open(header.path.c_str());
        }
        // Edits based on the file need its text to be replayed on, so they end here without it. A
        // snapshot carries its own lines and can go on into an untitled document.
        if (index < 0 && header.base == RecoveryHeader::Base::File) {
            return header.path + " was not restored: it is no longer on disk";
        }
    }
    if (index < 0) {
        index = documents.NewUntitled();
        if (!header.untitled) {
            movedTo = documents.GetDocument(index).GetFilename();
        }
    }
    Document& doc = documents.GetDocument(index);
    const bool named = !header.untitled && movedTo.empty();
    if (named && (doc.IsModified() ||
                  (header.base == RecoveryHeader::Base::File &&
                   !SameVersion(doc.m_diskStamp, header.stamp)))) {
        return header.path + " was not restored: it changed on disk since";
    }
    // The text, as it goes back, is journaled from the document's base; a snapshot makes a
    // new base at once.
    const bool snapshot = header.base == RecoveryHeader::Base::Snapshot;
    // The snapshot belongs to the disk version named in its header, which may differ from the one
    // just opened.
    if (named && snapshot) {
        doc.m_diskStamp = header.stamp;
    }
    // Attach builds the new journal before it replaces the old one, so the old one goes first and
    // the two never exist side by side.
    doc.m_journal.reset();
    Attach(doc, snapshot);
    if (snapshot) {
        FillFromSnapshot(doc, contents.lines);
    }
    // A replay that fails may have changed part of the text, so the document is closed, and one
    // that was open before is opened again from its path.
    if (!ReplayRecoveryEdits(doc, contents.edits)) {
        const int at = documents.FindByPath(doc.GetFilename());
        documents.CloseDoc(at, false);
        if (wasOpen) {
            documents.Open(header.path.c_str());
        }
        return header.path + " was not restored: its recovery file does not fit its text";
    }
    // Replayed edits carry only text, so the line ending and encoding are set separately.
    doc.m_lineEnding = contents.lineEnding;
    doc.m_encoding = contents.encoding;
    doc.SetCursor(0, 0, false);
    doc.m_savedUndoIndex = -2;
    if (!movedTo.empty()) {
        return header.path + " is no longer on disk: its text is in " + movedTo;
    }
    return std::string();
}
