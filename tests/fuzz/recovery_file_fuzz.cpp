// Recovery files: whatever a file in the recovery folder holds, reading it and replaying its
// edits on the text they name never raises a fatal box, and a file the editor wrote reads back
// as what it wrote. The input is either a file as it stands, with each record's checksum made
// right so that the fuzzer reaches past the first record, or a description of a header,
// snapshot lines and edits that the editor's own encoder writes.
#include "document/document.h"
#include "editor/recovery_format.h"
#include "fuzz_input.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

void SetU32(std::string* bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Each whole record gets the checksum of its payload.
std::string WithChecksums(std::string bytes)
{
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t length = GetU32(bytes, at);
        if (length > bytes.size() - at - 8) {
            break;
        }
        SetU32(&bytes, at + 4, RecoveryChecksum(std::string_view(bytes).substr(at + 8, length)));
        at += 8 + length;
    }
    return bytes;
}

// The text a file base stands for: a few short lines.
void FillBase(Document& document)
{
    const char text[] = "first line\nsecond\n\nlast";
    int x = 0;
    int y = 0;
    for (const char* c = text; *c; ++c) {
        document.InsertNoUndo(x, y, *c);
        if (*c == '\n') {
            x = 0;
            ++y;
        } else {
            ++x;
        }
    }
}

void Replay(const RecoveryContents& contents)
{
    Document document;
    if (contents.header.base == RecoveryHeader::Base::Snapshot) {
        FillFromSnapshot(document, contents.lines);
    } else if (contents.header.base == RecoveryHeader::Base::File) {
        FillBase(document);
    }
    ReplayRecoveryEdits(document, contents.edits);
}

std::string Encoded(FuzzedDataProvider& input, RecoveryHeader* header,
                    std::vector<RecoveryEdit>* edits)
{
    header->untitled = input.ConsumeBool();
    header->path = "/" + input.ConsumeRandomLengthString(64);  // a document always has a name
    header->base = static_cast<RecoveryHeader::Base>(input.ConsumeIntegralInRange(0, 2));
    header->stamp.m_known = input.ConsumeBool();
    header->stamp.m_exists = input.ConsumeBool();
    header->stamp.m_size = input.ConsumeIntegral<long long>();
    header->lineEnding = input.ConsumeIntegralInRange(0, 1);
    header->encoding =
        input.ConsumeBool() ? Document::Encoding::Windows1252 : Document::Encoding::Utf8;
    std::string bytes = EncodeRecoveryHeader(*header);
    if (header->base == RecoveryHeader::Base::Snapshot) {
        Document lines;
        const std::string text = input.ConsumeRandomLengthString(256);
        int x = 0;
        int y = 0;
        for (const char c : text) {
            lines.InsertNoUndo(x, y, c);
            if (c == '\n' || c == '\r') {
                x = 0;
                ++y;
            } else {
                ++x;
            }
        }
        int next = 0;
        AppendSnapshotLines(&bytes, lines, &next, 1e300);
    }
    while (input.remaining_bytes() > 0) {
        RecoveryEdit edit;
        edit.kind = static_cast<RecoveryEdit::Kind>(input.ConsumeIntegralInRange(0, 3));
        edit.x = input.ConsumeIntegral<int>();
        edit.y = input.ConsumeIntegral<int>();
        if (edit.kind == RecoveryEdit::Kind::Delete || edit.kind == RecoveryEdit::Kind::Replace) {
            edit.count = input.ConsumeIntegral<int>();
        }
        if (edit.kind == RecoveryEdit::Kind::Delete) {
            edit.step = input.ConsumeIntegralInRange(0, 1);
        }
        if (edit.kind == RecoveryEdit::Kind::Insert || edit.kind == RecoveryEdit::Kind::Replace) {
            edit.text = input.ConsumeRandomLengthString(32);
        }
        AppendRecoveryEdit(&bytes, edit);
        edits->push_back(edit);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        RecoveryContents contents;
        if (ParseRecoveryFile(WithChecksums(std::string(reinterpret_cast<const char*>(data) + 1,
                                                        size - 1)),
                              &contents)) {
            Replay(contents);
        }
        return 0;
    }
    FuzzedDataProvider input(data + 1, size - 1);
    RecoveryHeader header;
    std::vector<RecoveryEdit> edits;
    const std::string bytes = Encoded(input, &header, &edits);
    RecoveryContents contents;
    if (!ParseRecoveryFile(bytes, &contents) || contents.header.path != header.path ||
        contents.header.base != header.base || contents.edits.size() != edits.size()) {
        std::fprintf(stderr, "fuzz: a recovery file the editor wrote did not read back\n");
        std::abort();
    }
    for (size_t i = 0; i < edits.size(); ++i) {
        const RecoveryEdit& a = edits[i];
        const RecoveryEdit& b = contents.edits[i];
        if (a.kind != b.kind || a.x != b.x || a.y != b.y || a.count != b.count ||
            a.step != b.step || a.text != b.text) {
            std::fprintf(stderr, "fuzz: edit %zu read back differently\n", i);
            std::abort();
        }
    }
    Replay(contents);
    return 0;
}
