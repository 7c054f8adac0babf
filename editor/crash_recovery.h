#pragma once

#include "editor/recovery_store.h"

#include <memory>
#include <string>

class DocViewManager;
class Document;
struct RecoveryContents;

// The unsaved text of every open document, kept in the recovery folder of the settings folder
// so that a crash, a kill or a power cut loses none of it, and offered back at the next start.
// Each running editor keeps its own locked folder there; one whose lock can be taken belongs to
// an editor that ended without cleaning up. A clean end leaves nothing behind.
class CrashRecovery
{
public:
    explicit CrashRecovery(const std::string& homeFolder);
    // Lets the documents' journals go (their files with them) and removes this editor's folder.
    ~CrashRecovery();
    CrashRecovery(const CrashRecovery&) = delete;
    CrashRecovery& operator=(const CrashRecovery&) = delete;

    // Once a frame: every open document has a journal, and each writes when it is due.
    void Advance(double now);

    // At start-up, before the start-up scripts: when editors that are no longer running left
    // unsaved text, one question offers it back. Yes opens each document with that text,
    // marked modified, and keeps it at once in this editor's folder; No throws it away. The
    // other editors' folders go either way; a running editor's folder is never touched.
    void OfferRestore(DocViewManager& documents);

    RecoveryStore& Store() { return m_store; }

private:
    void Attach(Document& doc, bool snapshotFirst);
    void AdvanceJournals(DocViewManager& documents, double now, bool promptly);
    // Opens the document with its kept text; what went wrong, for the user, or empty.
    std::string Restore(DocViewManager& documents, RecoveryContents& contents);

    std::string m_recoveryFolder;
    RecoveryStore m_store;
    int m_lastFileNumber = 0;
    bool m_failureShown = false;
};

extern CrashRecovery* g_crashRecovery;
