/*
 * Follows one document's changes and passes them to the store, so that its unsaved text can be
 * rebuilt. Inserted, Deleted and Replaced queue edits in m_edits, relative to the text m_base
 * describes. Advance decides when to write: WriteEdits sends the queue, while ContinueSnapshot
 * writes the whole text when the queue will not do. m_unwritten means a write is due,
 * m_snapshotWanted that it must be a snapshot, and m_fileQueued that the store has been given a
 * file to extend. Rebase drops all of this and starts again from the document as it stands.
 */
#include "editor/recovery_journal.h"

#include "document/document.h"
#include "editor/recovery_store.h"
#include "lib/main_loop_link.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool SameVersion(const FileStamp& a, const FileStamp& b)
{
    // m_known takes no part in the comparison.
    return a.m_exists == b.m_exists && a.m_size == b.m_size && a.m_seconds == b.m_seconds &&
           a.m_nanoseconds == b.m_nanoseconds;
}

bool IsUntitled(const Document& doc)
{
    return doc.m_path.m_directory.empty();
}

bool IsEmpty(Document& doc)
{
    return doc.GetNumLines() == 1 && doc.GetLine(0).empty();
}

}  // namespace

RecoveryJournal::RecoveryJournal(Document& doc, RecoveryStore& store, std::string fileName,
                                 bool snapshotFirst)
    : m_doc(doc),
      m_store(store),
      m_fileName(std::move(fileName)),
      m_recordedLineEnding(doc.m_lineEnding),
      m_recordedEncoding(doc.m_encoding),
      m_seenChangeCount(doc.m_changeCount)
{
    // Comes before the test below because it clears the two flags set there.
    Rebase();
    // Text that differs from the base, or an untitled document made with text of its own.
    if (snapshotFirst || doc.IsModified() || (IsUntitled(doc) && !IsEmpty(doc))) {
        m_snapshotWanted = true;
        m_unwritten = true;
    }
}

RecoveryJournal::~RecoveryJournal()
{
    if (m_fileQueued) {
        m_store.Remove(m_fileName);
    }
}

void RecoveryJournal::Rebase()
{
    if (m_fileQueued) {
        m_store.Remove(m_fileName);
        m_fileQueued = false;
    }
    m_edits.clear();
    m_pendingBytes = 0;
    m_unwritten = false;
    m_snapshotWanted = false;
    // -1 means that no snapshot is under way.
    m_snapshotLine = -1;
    m_snapshot.clear();
    m_journalBytes = 0;
    m_base = RecoveryHeader();
    m_base.path = m_doc.m_path.m_fullPath;
    m_base.untitled = IsUntitled(m_doc);
    m_base.base = m_base.untitled ? RecoveryHeader::Base::None : RecoveryHeader::Base::File;
    m_base.stamp = m_doc.m_diskStamp;
    // The recorded values are reset with the base, so Advance does not queue a Style edit for
    // settings the new base already has.
    m_base.lineEnding = m_recordedLineEnding = m_doc.m_lineEnding;
    m_base.encoding = m_recordedEncoding = m_doc.m_encoding;
}

void RecoveryJournal::KeepBase()
{
    // A different path or stamp means the document has been read, written or renamed since, so the
    // edits held no longer start from the right text.
    if (m_doc.m_path.m_fullPath != m_base.path || !SameVersion(m_doc.m_diskStamp, m_base.stamp)) {
        Rebase();
    }
}

bool RecoveryJournal::StartEdit()
{
    // Has to run before m_unwritten is set, as a Rebase would clear it and the new edit would
    // never be written.
    KeepBase();
    m_unwritten = true;
    // A snapshot to come holds this edit too.
    return !m_snapshotWanted;
}

void RecoveryJournal::Push(RecoveryEdit edit)
{
    m_pendingBytes += kEditBytes + static_cast<long long>(edit.text.size());
    m_edits.push_back(std::move(edit));
    // Edits that outgrow the text are dropped for a snapshot at once, not held in memory.
    if (m_journalBytes + m_pendingBytes > JournalLimit()) {
        // The edit just added goes too; the snapshot takes its effect from the document's text.
        m_edits.clear();
        m_pendingBytes = 0;
        m_snapshotWanted = true;
    }
}

long long RecoveryJournal::JournalLimit() const
{
    // The minimum keeps a tiny document from needing a snapshot after a handful of edits.
    return std::max(2 * m_doc.GetSizeOnDisk(), kMinimumJournalBytes);
}

void RecoveryJournal::Inserted(int x, int y, char c)
{
    if (!StartEdit()) {
        return;
    }
    if (!m_edits.empty()) {
        RecoveryEdit& last = m_edits.back();
        // Typing "a" at 3 and "b" at 4 gives one edit, x = 3 with "ab", and 3 + 2 = 5 is the next
        // place that extends it.
        if (last.kind == RecoveryEdit::Kind::Insert && last.y == y &&
            last.x + static_cast<int>(last.text.size()) == x) {
            last.text.push_back(c);
            ++m_pendingBytes;
            return;
        }
    }
    Push(RecoveryEdit{RecoveryEdit::Kind::Insert, x, y, 0, 0, std::string(1, c)});
}

void RecoveryJournal::Deleted(int x, int y)
{
    if (!StartEdit()) {
        return;
    }
    if (!m_edits.empty()) {
        RecoveryEdit& last = m_edits.back();
        if (last.kind == RecoveryEdit::Kind::Delete && last.y == y) {
            // A second delete tells a Delete-key run (same place) from a Backspace run.
            if (last.count == 1 && (x == last.x || x == last.x - 1)) {
                last.step = last.x - x;
            }
            // Backspaces at 7, 6 and 5: the second sets the step to 1 and matches 7 - 1, the third
            // matches 7 - 2. The record's size stays the same, so m_pendingBytes does too.
            if (x == last.x - last.count * last.step) {
                ++last.count;
                return;
            }
        }
    }
    Push(RecoveryEdit{RecoveryEdit::Kind::Delete, x, y, 1, 0, std::string()});
}

void RecoveryJournal::Replaced(int x, int y, int length, std::string_view text)
{
    if (StartEdit()) {
        Push(RecoveryEdit{RecoveryEdit::Kind::Replace, x, y, length, 0, std::string(text)});
    }
}

void RecoveryJournal::WriteFailed()
{
    // Edits already handed to the store are gone from m_edits and cannot be sent again, so only a
    // snapshot can make the file complete.
    m_fileQueued = false;
    m_snapshotWanted = true;
    m_unwritten = true;
}

void RecoveryJournal::Advance(double now, bool promptly)
{
    KeepBase();
    // The quiet period runs from the pass that notices a change, not from the change itself.
    if (m_doc.m_changeCount != m_seenChangeCount) {
        m_seenChangeCount = m_doc.m_changeCount;
        m_lastChangeTime = now;
    }
    if (m_doc.m_lineEnding != m_recordedLineEnding || m_doc.m_encoding != m_recordedEncoding) {
        // Updated even when StartEdit declines the edit, since the coming snapshot's header takes
        // the settings from the document.
        m_recordedLineEnding = m_doc.m_lineEnding;
        m_recordedEncoding = m_doc.m_encoding;
        if (StartEdit()) {
            // The line ending travels as x and the encoding as y, 1 for Windows1252 and 0 for
            // Utf8.
            Push(RecoveryEdit{RecoveryEdit::Kind::Style, m_recordedLineEnding,
                              m_recordedEncoding == Document::Encoding::Windows1252, 0, 0,
                              std::string()});
        }
        m_lastChangeTime = now;
    }
    // Back at the saved text: nothing to recover. An untitled document counts only when
    // empty, as it began.
    if (!m_doc.IsModified() && (m_fileQueued || m_unwritten) &&
        (!IsUntitled(m_doc) || IsEmpty(m_doc))) {
        Rebase();
        return;
    }
    if (!m_unwritten) {
        return;
    }
    if (!promptly && now - m_lastChangeTime < kQuietSeconds) {
        // An idle loop rests until something is due: the write is.
        RequestFrameAt(m_lastChangeTime + kQuietSeconds);
        return;
    }
    if (m_snapshotLine >= 0 || SnapshotNeeded()) {
        // With no deadline the snapshot is finished within this one call.
        const double deadline =
            promptly ? std::numeric_limits<double>::infinity() : now + kSnapshotSliceSeconds;
        // A snapshot is built a slice a pass; the passes keep coming until it is done, as
        // they do while the user types.
        if (!ContinueSnapshot(deadline)) {
            RequestFrames();
        }
        return;
    }
    WriteEdits();
}

bool RecoveryJournal::SnapshotNeeded()
{
    if (m_snapshotWanted) {
        return true;
    }
    // Edits made on a version of the file that is gone could never be replayed.
    if (m_base.base == RecoveryHeader::Base::File &&
        (m_doc.IsChangedOnDisk() || m_doc.IsDeletedOnDisk() || !m_base.stamp.m_exists)) {
        return true;
    }
    // Tested again here because characters merged into an Insert run add to m_pendingBytes without
    // passing through Push.
    return m_journalBytes + m_pendingBytes > JournalLimit();
}

bool RecoveryJournal::ContinueSnapshot(double deadline)
{
    // Lines gathered before a change cannot be mixed with lines read after it, so any change to
    // the text or its settings starts the snapshot over.
    if (m_snapshotLine < 0 || m_doc.m_changeCount != m_snapshotChangeCount ||
        m_doc.m_lineEnding != m_snapshotLineEnding || m_doc.m_encoding != m_snapshotEncoding) {
        RecoveryHeader header = m_base;
        header.base = RecoveryHeader::Base::Snapshot;
        header.stamp = m_doc.m_diskStamp;
        header.lineEnding = m_doc.m_lineEnding;
        header.encoding = m_doc.m_encoding;
        m_snapshot = EncodeRecoveryHeader(header);
        // Room for it all at once: a string that grows as it fills copies itself in a frame.
        m_snapshot.reserve(m_snapshot.size() + static_cast<size_t>(m_doc.GetSizeOnDisk()) +
                           4 * static_cast<size_t>(m_doc.GetNumLines()) + 4096);
        m_snapshotLine = 0;
        m_snapshotChangeCount = m_doc.m_changeCount;
        m_snapshotLineEnding = m_doc.m_lineEnding;
        m_snapshotEncoding = m_doc.m_encoding;
        m_snapshotWanted = true;
        // The text already holds these edits; written after the snapshot, they would be applied
        // twice.
        m_edits.clear();
        m_pendingBytes = 0;
    }
    if (!AppendSnapshotLines(&m_snapshot, m_doc, &m_snapshotLine, deadline)) {
        return false;
    }
    m_store.Write(m_fileName, std::move(m_snapshot));
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    m_snapshot.clear();
    m_snapshotLine = -1;
    m_fileQueued = true;
    // From here on edits are relative to the snapshot, and the journal's size is counted from zero
    // again.
    m_base.base = RecoveryHeader::Base::Snapshot;
    m_journalBytes = 0;
    m_unwritten = false;
    m_snapshotWanted = false;
    return true;
}

void RecoveryJournal::WriteEdits()
{
    // Only a new file needs the header; later batches are appended after the records already
    // there.
    std::string bytes = m_fileQueued ? std::string() : EncodeRecoveryHeader(m_base);
    // The header is kept out of m_journalBytes, which measures edits alone against JournalLimit.
    const size_t headerBytes = bytes.size();
    for (const RecoveryEdit& edit : m_edits) {
        AppendRecoveryEdit(&bytes, edit);
    }
    m_journalBytes += static_cast<long long>(bytes.size() - headerBytes);
    m_edits.clear();
    m_pendingBytes = 0;
    m_unwritten = false;
    if (m_fileQueued) {
        m_store.Append(m_fileName, std::move(bytes));
    } else {
        m_store.Write(m_fileName, std::move(bytes));
        m_fileQueued = true;
    }
}
