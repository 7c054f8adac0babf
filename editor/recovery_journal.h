#pragma once

#include "document/text_journal.h"
#include "editor/recovery_format.h"

#include <string>
#include <vector>

class Document;
class RecoveryStore;

// Keeps one document's recovery file in step with its unsaved text: the edits since the base
// (the file as the document loaded or last saved it, or nothing for an untitled document) go
// to the file a short time after the changes stop. When the edits outgrow the text, or the
// base no longer matches the file on disk, the whole text is written instead as a new base.
// A document that is saved, or back at its saved text, has no file; going, the journal
// removes its file. Main thread only; the disk work is the store's.
class RecoveryJournal : public TextJournal
{
public:
    // A document that is already modified starts with a snapshot of its text, and so does
    // one with `snapshotFirst`.
    RecoveryJournal(Document& doc, RecoveryStore& store, std::string fileName,
                    bool snapshotFirst = false);
    ~RecoveryJournal() override;
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    void Inserted(int x, int y, char c) override;
    void Deleted(int x, int y) override;
    void Replaced(int x, int y, int length, std::string_view text) override;

    // Once a frame. The file is written once the text has been left alone for a while, or at
    // once when `promptly`; a snapshot of a big document is built over several frames, a few
    // milliseconds each, unless `promptly`.
    void Advance(double now, bool promptly);
    // The last write of the file failed: the next one writes it whole.
    void WriteFailed();

    const std::string& FileName() const { return m_fileName; }
    bool HasUnwrittenChanges() const { return m_unwritten; }

    static constexpr double kQuietSeconds = 1.5;
    static constexpr long long kMinimumJournalBytes = 1 << 20;
    static constexpr double kSnapshotSliceSeconds = 0.003;
    static constexpr long long kEditBytes = 24;  // an edit's record without its text, about

private:
    // The document was saved or loaded under another name since the base was taken.
    void KeepBase();
    // The text is the base's now: the file goes and the edits start again from here.
    void Rebase();
    bool SnapshotNeeded();
    // Before an edit is noted: false when a snapshot to come makes noting it needless.
    bool StartEdit();
    void Push(RecoveryEdit edit);
    long long JournalLimit() const;
    // True once the snapshot is queued.
    bool ContinueSnapshot(double deadline);
    void WriteEdits();

    Document& m_doc;
    RecoveryStore& m_store;
    const std::string m_fileName;
    RecoveryHeader m_base;
    std::vector<RecoveryEdit> m_edits;  // not yet handed to the store
    bool m_fileQueued = false;          // the store has been asked to write the file
    bool m_unwritten = false;
    bool m_snapshotWanted = false;
    long long m_journalBytes = 0;  // the edits queued since the base
    long long m_pendingBytes = 0;  // about what m_edits will take in the file
    int m_recordedLineEnding;
    Document::Encoding m_recordedEncoding;
    unsigned m_seenChangeCount;
    double m_lastChangeTime = -1.0;

    std::string m_snapshot;
    int m_snapshotLine = -1;  // -1: no snapshot being built
    unsigned m_snapshotChangeCount = 0;  // the text and style the snapshot is of
    int m_snapshotLineEnding = 0;
    Document::Encoding m_snapshotEncoding = Document::Encoding::Utf8;
};
