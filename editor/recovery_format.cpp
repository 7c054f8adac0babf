/*
 * Turns a document's text and edits into checksummed records, and turns such records back into
 * text. Going out, StartRecord reserves the prefix, the Put helpers append the fields and Frame
 * completes the prefix. Coming in, Payloads splits the bytes into views, ParseRecoveryFile takes
 * header, snapshot and edits in that order, and FillFromSnapshot and ReplayRecoveryEdits apply the
 * result to a document. ReadHeader and ReadEdit must read fields in the same order and widths as
 * EncodeRecoveryHeader and AppendRecoveryEdit write them.
 */
#include "editor/recovery_format.h"

#include "lib/hi_res_time.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kHeader = 'H';
constexpr char kLines = 'L';
constexpr char kSnapshotEnd = 'Z';
constexpr char kInsert = 'I';
constexpr char kDelete = 'D';
constexpr char kReplace = 'R';
constexpr char kStyle = 'S';
constexpr size_t kSnapshotRecordBytes = 256 * 1024;


void PutU32(std::string* out, uint32_t value)
{
    // The lowest byte goes first whatever the machine's own order: 0x0102 is written as 02 01 00
    // 00.
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutI64(std::string* out, long long value)
{
    // Going through the unsigned type keeps the bit pattern, so a negative value comes back
    // unchanged from I64.
    const auto bits = static_cast<uint64_t>(value);
    PutU32(out, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    PutU32(out, static_cast<uint32_t>(bits >> 32));
}

void PutText(std::string* out, std::string_view text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out->append(text);
}

void SetU32(std::string* out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A record's length and checksum go before its payload: room is kept for them here, and
// Frame fills them in once the payload is complete.
size_t StartRecord(std::string* out, char kind)
{
    // An offset rather than a pointer, since the string may move as the payload grows.
    const size_t start = out->size();
    out->append(8, '\0');
    out->push_back(kind);
    return start;
}

void Frame(std::string* out, size_t start)
{
    // The payload begins at the kind byte, so the length and checksum cover it too: a snapshot end
    // has a length of 1 + 4 = 5. SetU32 overwrites bytes without resizing the string, so this view
    // stays valid.
    const std::string_view payload = std::string_view(*out).substr(start + 8);
    SetU32(out, start, static_cast<uint32_t>(payload.size()));
    SetU32(out, start + 4, RecoveryChecksum(payload));
}

// Reads a payload's fields; any read past its end makes it bad.
class PayloadReader
{
public:
    explicit PayloadReader(std::string_view payload) : m_rest(payload) {}

    uint32_t U32()
    {
        // After a failed read the rest is empty and later reads return zero or empty text, so a
        // caller may read all its fields and ask Good() once at the end.
        if (m_rest.size() < 4) {
            m_bad = true;
            m_rest = {};
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
            // otherwise set all the higher bits as well.
            value |= static_cast<uint32_t>(static_cast<uint8_t>(m_rest[static_cast<size_t>(i)]))
                     << (8 * i);
        }
        m_rest.remove_prefix(4);
        return value;
    }
    int Int() { return static_cast<int>(static_cast<int32_t>(U32())); }
    long long I64()
    {
        // Two statements fix the order of the reads; within one expression the compiler could call
        // U32 for the high half first.
        const uint64_t low = U32();
        const uint64_t high = U32();
        return static_cast<long long>(low | (high << 32));
    }
    int Byte()
    {
        if (m_rest.empty()) {
            m_bad = true;
            return 0;
        }
        const int value = static_cast<uint8_t>(m_rest[0]);
        m_rest.remove_prefix(1);
        return value;
    }
    std::string_view Text()
    {
        const uint32_t size = U32();
        if (size > m_rest.size()) {
            m_bad = true;
            m_rest = {};
            return {};
        }
        // This is a view into the payload, not a copy, so it lasts only as long as the bytes
        // underneath.
        const std::string_view text = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return text;
    }
    bool Good() const { return !m_bad; }
    bool AtEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
    bool m_bad = false;
};

// The payloads of the whole records, up to the first one cut short or corrupt.
std::vector<std::string_view> Payloads(std::string_view bytes)
{
    std::vector<std::string_view> payloads;
    while (bytes.size() >= 8) {
        PayloadReader prefix(bytes.substr(0, 8));
        const uint32_t length = prefix.U32();
        const uint32_t crc = prefix.U32();
        // A zero length is refused because the callers take the payload's first byte as its kind.
        // Subtracting on the right is sound since at least 8 bytes remain, and it avoids an
        // overflow that adding 8 to the length could cause.
        if (length == 0 || length > bytes.size() - 8) {
            break;
        }
        const std::string_view payload = bytes.substr(8, length);
        if (RecoveryChecksum(payload) != crc) {
            break;
        }
        payloads.push_back(payload);
        bytes.remove_prefix(8 + length);
    }
    return payloads;
}

bool ReadHeader(std::string_view payload, RecoveryHeader* header)
{
    // The caller has already checked the kind byte, so it is skipped.
    PayloadReader reader(payload.substr(1));
    if (static_cast<int>(reader.U32()) != RecoveryHeader::kVersion) {
        return false;
    }
    header->untitled = reader.Byte() != 0;
    header->path = std::string(reader.Text());
    // Kept as a plain number until the range check below, so that no value outside the enum is
    // cast to it.
    const int base = reader.Byte();
    header->stamp.m_known = reader.Byte() != 0;
    header->stamp.m_exists = reader.Byte() != 0;
    header->stamp.m_size = reader.I64();
    header->stamp.m_seconds = reader.I64();
    header->stamp.m_nanoseconds = static_cast<long>(reader.I64());
    header->lineEnding = reader.Byte() == Document::Dos ? Document::Dos : Document::Unix;
    header->encoding =
        reader.Byte() == 1 ? Document::Encoding::Windows1252 : Document::Encoding::Utf8;
    if (!reader.Good() || base > 2 || header->path.empty()) {
        return false;
    }
    header->base = static_cast<RecoveryHeader::Base>(base);
    return true;
}

bool ReadEdit(char kind, PayloadReader& reader, RecoveryEdit* edit)
{
    // The two coordinates lead every kind of edit; a Style edit has nothing else, as it uses them
    // for its two settings.
    edit->x = reader.Int();
    edit->y = reader.Int();
    switch (kind) {
    case kInsert:
        edit->kind = RecoveryEdit::Kind::Insert;
        edit->text = std::string(reader.Text());
        break;
    case kDelete:
        edit->kind = RecoveryEdit::Kind::Delete;
        edit->count = reader.Int();
        edit->step = reader.Byte();
        if (edit->step > 1) {
            return false;  // a Delete key run steps 0, a Backspace run 1
        }
        break;
    case kReplace:
        edit->kind = RecoveryEdit::Kind::Replace;
        edit->count = reader.Int();
        edit->text = std::string(reader.Text());
        break;
    case kStyle:
        edit->kind = RecoveryEdit::Kind::Style;
        break;
    default:
        return false;
    }
    // Left-over bytes also fail the edit: its fields must fill the payload exactly.
    return reader.Good() && reader.AtEnd();
}

bool FitsLine(Document& doc, int x, int y)
{
    // x has no upper bound here; CanDelete and the Replace replay compare it with the line's
    // length themselves.
    return y >= 0 && y < doc.GetNumLines() && x >= 0;
}

// DeleteNoUndo removes a character there, or joins the next line on.
bool CanDelete(Document& doc, int x, int y)
{
    if (!FitsLine(doc, x, y)) {
        return false;
    }
    const int length = static_cast<int>(doc.GetLine(y).size());
    // On a line of 5 characters, x from 0 to 4 removes a character and x = 5 joins the next line,
    // which the last line cannot do.
    return x < length || (x == length && y + 1 < doc.GetNumLines());
}

}  // namespace

uint32_t RecoveryChecksum(std::string_view bytes)
{
    // Built once, on the first call. Each entry is the result of pushing one byte value through
    // eight single-bit steps, so the loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[i] = c;
        }
        return entries;
    }();
    // Starting from all ones makes leading zero bytes count. Empty input gives 0, as the final
    // inversion cancels the start value.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc = table[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeRecoveryHeader(const RecoveryHeader& header)
{
    std::string out;
    const size_t start = StartRecord(&out, kHeader);
    PutU32(&out, static_cast<uint32_t>(RecoveryHeader::kVersion));
    out.push_back(header.untitled ? 1 : 0);
    PutText(&out, header.path);
    out.push_back(static_cast<char>(header.base));
    out.push_back(header.stamp.m_known ? 1 : 0);
    out.push_back(header.stamp.m_exists ? 1 : 0);
    PutI64(&out, header.stamp.m_size);
    PutI64(&out, header.stamp.m_seconds);
    PutI64(&out, header.stamp.m_nanoseconds);
    out.push_back(static_cast<char>(header.lineEnding));
    out.push_back(header.encoding == Document::Encoding::Windows1252 ? 1 : 0);
    Frame(&out, start);
    return out;
}

void AppendRecoveryEdit(std::string* out, const RecoveryEdit& edit)
{
    // Indexed by the value of RecoveryEdit::Kind, so the order here must follow the enum's.
    static constexpr char kinds[] = {kInsert, kDelete, kReplace, kStyle};
    const size_t start = StartRecord(out, kinds[static_cast<int>(edit.kind)]);
    PutU32(out, static_cast<uint32_t>(edit.x));
    PutU32(out, static_cast<uint32_t>(edit.y));
    switch (edit.kind) {
    case RecoveryEdit::Kind::Insert:
        PutText(out, edit.text);
        break;
    case RecoveryEdit::Kind::Delete:
        PutU32(out, static_cast<uint32_t>(edit.count));
        out->push_back(static_cast<char>(edit.step));
        break;
    case RecoveryEdit::Kind::Replace:
        PutU32(out, static_cast<uint32_t>(edit.count));
        PutText(out, edit.text);
        break;
    case RecoveryEdit::Kind::Style:
        break;
    }
    Frame(out, start);
}

bool AppendSnapshotLines(std::string* out, Document& doc, int* nextLine, double deadline)
{
    const int lines = doc.GetNumLines();
    while (*nextLine < lines) {
        const size_t start = StartRecord(out, kLines);
        // The number of lines is known only once the record is full, so a zero holds its place and
        // is overwritten through this offset.
        const size_t countAt = out->size();
        PutU32(out, 0);
        uint32_t count = 0;
        // The size is tested before each line is added, so a record takes at least one line and
        // can pass the limit by the length of its last. A very long line therefore cannot stall
        // the loop.
        while (*nextLine < lines && out->size() - start < kSnapshotRecordBytes) {
            PutText(out, doc.GetLine((*nextLine)++));
            ++count;
        }
        SetU32(out, countAt, count);
        Frame(out, start);
        // The clock is read only between finished records: a call that stops early leaves whole
        // records in `out` and `*nextLine` at the first line still to write. Once the last line is
        // in, the end record follows even if the deadline has passed.
        if (*nextLine < lines && GetHighResTime() > deadline) {
            return false;
        }
    }
    const size_t start = StartRecord(out, kSnapshotEnd);
    PutU32(out, static_cast<uint32_t>(lines));
    Frame(out, start);
    return true;
}

bool ParseRecoveryFile(std::string bytes, RecoveryContents* contents)
{
    // The bytes must be in their final place before they are split, because the payloads and the
    // snapshot lines are views into them.
    contents->bytes = std::move(bytes);
    const std::vector<std::string_view> payloads = Payloads(contents->bytes);
    if (payloads.empty() || payloads[0][0] != kHeader ||
        !ReadHeader(payloads[0], &contents->header)) {
        return false;
    }
    // The header's settings are the starting values; each Style edit read below replaces them.
    contents->lineEnding = contents->header.lineEnding;
    contents->encoding = contents->header.encoding;
    size_t next = 1;
    if (contents->header.base == RecoveryHeader::Base::Snapshot) {
        bool ended = false;
        for (; next < payloads.size() && !ended; ++next) {
            PayloadReader reader(payloads[next].substr(1));
            if (payloads[next][0] == kSnapshotEnd) {
                // The end record repeats the number of lines, so a snapshot that lacks some is
                // refused rather than restored short.
                ended = reader.U32() == contents->lines.size() && reader.Good();
                if (!ended) {
                    return false;
                }
                // The loop still advances before it tests `ended`, so `next` is left at the first
                // record after the snapshot.
                continue;
            }
            if (payloads[next][0] != kLines) {
                return false;
            }
            // Testing Good() on every turn stops a count larger than the payload at the first
            // missing line.
            for (uint32_t count = reader.U32(); count > 0 && reader.Good(); --count) {
                contents->lines.push_back(reader.Text());
            }
            if (!reader.Good()) {
                return false;
            }
        }
        if (!ended) {
            return false;
        }
    }
    for (; next < payloads.size(); ++next) {
        PayloadReader reader(payloads[next].substr(1));
        RecoveryEdit edit;
        // An unreadable edit ends the list but does not fail the file: the edits before it still
        // apply in order, while those after it were made on text that includes it.
        if (!ReadEdit(payloads[next][0], reader, &edit)) {
            break;
        }
        if (edit.kind == RecoveryEdit::Kind::Style) {
            contents->lineEnding = edit.x == Document::Dos ? Document::Dos : Document::Unix;
            contents->encoding =
                edit.y == 1 ? Document::Encoding::Windows1252 : Document::Encoding::Utf8;
        }
        contents->edits.push_back(std::move(edit));
    }
    return true;
}

void FillFromSnapshot(Document& doc, const std::vector<std::string_view>& lines)
{
    doc.ClearTextNoUndo();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = static_cast<int>(i);
        if (i > 0) {
            doc.InsertNoUndo(static_cast<int>(doc.GetLine(y - 1).size()), y - 1, '\n');
        }
        doc.ReplaceNoUndo(0, y, 0, lines[i]);
    }
}

bool ReplayRecoveryEdits(Document& doc, const std::vector<RecoveryEdit>& edits)
{
    // Nothing is rolled back on failure: the document keeps every edit, and every character of a
    // run, applied before the one that did not fit.
    for (const RecoveryEdit& edit : edits) {
        switch (edit.kind) {
        // Positions are worked out wide: a damaged or foreign file may hold any numbers.
        case RecoveryEdit::Kind::Insert:
            for (size_t i = 0; i < edit.text.size(); ++i) {
                const long long x = static_cast<long long>(edit.x) + static_cast<long long>(i);
                // Checked anew for each character, since the ones before it have already changed
                // the text.
                if (x > INT_MAX || !FitsLine(doc, static_cast<int>(x), edit.y)) {
                    return false;
                }
                doc.InsertNoUndo(static_cast<int>(x), edit.y, edit.text[i]);
            }
            break;
        case RecoveryEdit::Kind::Delete:
            for (int i = 0; i < edit.count; ++i) {
                // A Backspace run with x = 4, count 3 and step 1 deletes at 4, 3 and 2; with step
                // 0 all three deletes are at 4, as the text closes up.
                const long long x =
                    static_cast<long long>(edit.x) - static_cast<long long>(i) * edit.step;
                if (x < 0 || !CanDelete(doc, static_cast<int>(x), edit.y)) {
                    return false;
                }
                doc.DeleteNoUndo(static_cast<int>(x), edit.y);
            }
            break;
        case RecoveryEdit::Kind::Replace:
            // The replaced range has to lie within one line, so it never takes in a line break.
            if (!FitsLine(doc, edit.x, edit.y) || edit.count < 0 ||
                static_cast<long long>(edit.x) + edit.count >
                    static_cast<long long>(doc.GetLine(edit.y).size())) {
                return false;
            }
            doc.ReplaceNoUndo(edit.x, edit.y, edit.count, edit.text);
            break;
        case RecoveryEdit::Kind::Style:
            // Changes no text; ParseRecoveryFile has already taken its settings into the contents.
            break;
        }
    }
    return true;
}
