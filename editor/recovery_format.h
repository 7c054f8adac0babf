#pragma once

#include "document/document.h"
#include "system/file_stamp.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A recovery file holds the unsaved text of one document as records. Each record is a
// little-endian 32-bit payload length, a CRC-32 of the payload and the payload, whose first
// byte names its kind. The header comes first; when the base is a snapshot, the snapshot's
// lines and its end follow; then the edits made since the base, in order. A record cut short
// or failing its checksum (the write a power cut interrupted) ends the file: nothing after it
// is read.

struct RecoveryHeader {
    enum class Base { None, File, Snapshot };
    static constexpr int kVersion = 1;

    std::string path;  // the full path, or the untitled name
    bool untitled = false;
    // None: the edits start from an empty document. File: from the file at `path` as `stamp`
    // describes it. Snapshot: from the lines inside the recovery file; `stamp` is then the
    // file as the document last read or wrote it.
    Base base = Base::None;
    FileStamp stamp;
    int lineEnding = Document::Unix;
    Document::Encoding encoding = Document::Encoding::Utf8;
};

// One call of a document primitive, or a run of like calls: Insert is InsertNoUndo(x + i, y,
// text[i]) for each i; Delete is DeleteNoUndo(x - i * step, y) `count` times (step 0 for the
// Delete key, 1 for Backspace); Replace is ReplaceNoUndo(x, y, count, text); Style sets the
// line ending (x) and the encoding (y) that the text is saved with.
struct RecoveryEdit {
    enum class Kind { Insert, Delete, Replace, Style };
    Kind kind = Kind::Insert;
    int x = 0;
    int y = 0;
    int count = 0;
    int step = 0;
    std::string text;
};

struct RecoveryContents {
    RecoveryHeader header;
    std::string bytes;                    // the file, which the snapshot lines point into
    std::vector<std::string_view> lines;  // Snapshot base only
    std::vector<RecoveryEdit> edits;
    int lineEnding = Document::Unix;      // as the last Style record (or the header) left it
    Document::Encoding encoding = Document::Encoding::Utf8;
};

// The CRC-32 that each record carries of its payload.
uint32_t RecoveryChecksum(std::string_view bytes);

std::string EncodeRecoveryHeader(const RecoveryHeader& header);
void AppendRecoveryEdit(std::string* out, const RecoveryEdit& edit);
// The document's lines from `*nextLine` on, as snapshot records of a quarter megabyte each,
// until the end or `deadline` (GetHighResTime) passes; true once every line is in, with the
// snapshot's end.
bool AppendSnapshotLines(std::string* out, Document& doc, int* nextLine, double deadline);

// False when the bytes hold no header this version reads, or a snapshot without its end.
bool ParseRecoveryFile(std::string bytes, RecoveryContents* contents);

// Builds the snapshot's text in the document, with no undo record.
void FillFromSnapshot(Document& doc, const std::vector<std::string_view>& lines);
// Applies the edits; false, at the first edit that does not fit the text, when the text is
// not the one they were made on.
bool ReplayRecoveryEdits(Document& doc, const std::vector<RecoveryEdit>& edits);
