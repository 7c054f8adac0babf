// Loading in stretches: the lines, the encoding and the line ending come out as one reader going
// through the file byte by byte would find them, wherever the stretches end and however many
// threads read them.

#include "document/file_load.h"
#include "document/line_chunk.h"
#include "support/document_fixture.h"
#include "system/regular_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

namespace {

struct Shape {
    size_t chunkBytes;  // 0: the editor's own
    int workers;
};

// Stretches of one byte and more, ending inside line feeds, carriage return pairs, UTF-8
// sequences and the lengths' 7-bit steps; read on the caller's thread and by several.
const Shape kShapes[] = {{0, 0}, {1, 0}, {2, 3}, {3, 0}, {5, 2}, {64, 0}, {64, 3},
                         {129, 2}, {16385, 0}, {16385, 3}};

class DocumentLoadChunksTest : public testing::Test, protected DocumentFixture
{
protected:
    // The stretch settings outlast the document that used them, so they are put back here, which
    // also happens when a failed ASSERT leaves a test early.
    ~DocumentLoadChunksTest() override { SetFileLoadChunksForTesting(0, 0); }
};

// The lines a reader going through the bytes one at a time finds.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    // Starting with one empty line means that an empty file has one line, and that "a\n" gives "a"
    // and an empty last line.
    std::vector<std::string> lines(1);
    for (const char c : bytes) {
        if (c != '\n') {
            lines.back() += c;
            continue;
        }
        // Just one carriage return goes, and only when a line feed follows it; in "a\rb\r" both
        // stay part of the line.
        if (!lines.back().empty() && lines.back().back() == '\r') {
            lines.back().pop_back();
        }
        lines.emplace_back();
    }
    return lines;
}

std::string Repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

}  // namespace

TEST_F(DocumentLoadChunksTest, EveryStretchSizeGivesTheLinesEncodingAndEndingOfTheBytes)
{
    // The expected lines are not in the table: LinesOf works them out from the bytes, so a row
    // names only the encoding and the ending.
    struct Row {
        const char* name;
        std::string bytes;
        Document::Encoding encoding;
        int lineEnding;
    };
    // Lengths on both sides of the points where a length stored in 7-bit steps grows: 127 fits one
    // byte and 128 needs two, 16383 fits two and 16384 needs three.
    const std::string s127(127, 'a');
    const std::string s128(128, 'b');
    const std::string s16383(16383, 'c');
    const std::string s16384(16384, 'd');
    const auto u8 = Document::Encoding::Utf8;
    const auto w1252 = Document::Encoding::Windows1252;
    // One invalid byte anywhere turns the whole document to Windows-1252, so what each stretch
    // finds has to be combined. The line ending is that of the last line feed in the file,
    // whichever stretch holds it.
    const Row rows[] = {
        {"empty file", "", u8, Document::Unix},
        {"short lines", "alpha\nbeta\ngamma\n", u8, Document::Unix},
        {"no final line feed", "alpha\nbeta\ngamma", u8, Document::Unix},
        {"carriage return pairs", "ab\r\ncd\r\nef\r\n", u8, Document::Dos},
        {"empty lines", "\n\n\r\n\r\nx\n\n", u8, Document::Unix},
        {"last ending decides", "a\nb\r\nc\r\nd\ne", u8, Document::Unix},
        {"last ending Dos after Unix", "a\nb\nc\r\n", u8, Document::Dos},
        {"carriage return without a line feed stays", "a\rb\r", u8, Document::Unix},
        {"carriage return at the very end after lines", "a\r\nb\r", u8, Document::Dos},
        {"lengths at their steps, LF",
         s127 + "\n" + s128 + "\n" + s16383 + "\n" + s16384 + "\n" + s127, u8, Document::Unix},
        {"lengths at their steps, CRLF",
         s127 + "\r\n" + s128 + "\r\n" + s16383 + "\r\n" + s16384 + "\r\n" + s128, u8,
         Document::Dos},
        {"long lines one after another", Repeated(s128 + "\n", 40) + Repeated("x\n", 40) +
                                             Repeated(s16384 + "\n", 3),
         u8, Document::Unix},
        {"long lines between short ones",
         Repeated("short\n" + s128 + "\n\n" + s16383 + "\r\n", 5), u8, Document::Dos},
        {"UTF-8 across every boundary", Repeated("caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80\n", 30),
         u8, Document::Unix},
        {"an invalid byte in the last stretch only",
         Repeated("caf\xC3\xA9\n", 300) + "fin\xE9", w1252, Document::Unix},
        {"an invalid byte in a line that ends a stretch",
         Repeated("line\n", 100) + "\xC3\n" + Repeated("line\n", 100), w1252, Document::Unix},
        {"a sequence cut by a line feed", "ok\n\xE2\x82\nok\n", w1252, Document::Unix},
        {"NUL bytes", std::string("a\0b\n\0\n", 6), u8, Document::Unix},
    };
    for (const Shape& shape : kShapes) {
        SetFileLoadChunksForTesting(shape.chunkBytes, shape.workers);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", stretches of " << shape.chunkBytes
                                            << " bytes, " << shape.workers << " workers");
            Document document;
            ASSERT_TRUE(LoadText(document, row.bytes));
            const std::vector<std::string> lines = LinesOf(row.bytes);
            EXPECT_EQ(Lines(document), lines);
            EXPECT_EQ(document.m_encoding, row.encoding);
            EXPECT_EQ(document.m_lineEnding, row.lineEnding);
            // The size is what a save in one style would take, not the bytes read: a file of n
            // lines has n - 1 breaks, each of lineEnding + 1 bytes, which relies on Unix being 0
            // and Dos being 1. For "a\nb\r\nc\r\nd\ne" that is 4 breaks of one byte and 5 letters,
            // 9 in all, though the file has 11 bytes.
            long long size = static_cast<long long>(lines.size() - 1) * (row.lineEnding + 1);
            for (const std::string& line : lines) {
                size += static_cast<long long>(line.size());
            }
            EXPECT_EQ(document.GetSizeOnDisk(), size);
        }
    }
}

TEST_F(DocumentLoadChunksTest, AReadErrorPartWayFailsTheLoadAndKeepsNoLines)
{
    // 2000 lines of 15 bytes make 30000, so the failure at half the size comes at offset 15000,
    // with many stretches of 1000 bytes on either side of it.
    const std::string bytes = Repeated("a line of text\n", 2000);
    const std::string path = WriteBytes("failing.txt", bytes);
    for (const Shape& shape : {Shape{0, 0}, Shape{1000, 0}, Shape{1000, 3}}) {
        SCOPED_TRACE(testing::Message() << shape.chunkBytes << " bytes, " << shape.workers);
        SetFileLoadChunksForTesting(shape.chunkBytes, shape.workers);
        Document document;
        ASSERT_TRUE(document.StartLoad(path.c_str()));
        // Set only after the file has opened, so that the error belongs to the loading; an ASSERT
        // that fails above cannot leave it set for later tests.
        SetReadFailureOffsetForTesting(static_cast<long long>(bytes.size()) / 2);
        int percent = 0;
        // ContinueLoad returns a percentage, 100 at the end and a negative number on failure, so
        // the loop needs both conditions to stop.
        while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
        }
        SetReadFailureOffsetForTesting(-1);
        EXPECT_EQ(percent, -1);
        EXPECT_FALSE(document.IsLoading());
        EXPECT_EQ(document.LoadError(), "it could not be read to its end");
        // Not even the one empty line of an empty file is left, so a failed load cannot be taken
        // for a file without text.
        EXPECT_EQ(document.GetNumLines(), 0);
    }
}

TEST_F(DocumentLoadChunksTest, ADocumentClosedWhileItLoadsStopsItsReaders)
{
    // A million bytes in stretches of 4096 are about 245 stretches, far more than three workers
    // hold at once, so there is still work to abandon when the document goes.
    const std::string path = WriteBytes("big.txt", Repeated("some text on a line\n", 50000));
    SetFileLoadChunksForTesting(4096, 3);
    // With 0 the document is closed before ContinueLoad has been called at all.
    for (const int slices : {0, 1, 2}) {
        SCOPED_TRACE(slices);
        // The document is destroyed at the end of each pass. Nothing is compared afterwards: the
        // test passes when the destructor returns without hanging or crashing.
        Document document;
        ASSERT_TRUE(document.StartLoad(path.c_str()));
        for (int i = 0; i < slices; ++i) {
            document.ContinueLoad();
        }
    }
}

// What another program does to the file while it loads: the text is what was read, and the
// version that was opened is the one on disk no longer.
TEST_F(DocumentLoadChunksTest, AFileChangedWhileItLoadsGivesTheBytesThatWereThere)
{
    const std::string start = "abc\ndef";
    struct Row {
        const char* name;
        std::function<void(const std::string&)> change;
        std::vector<std::string> lines;
    };
    // The text starts as "abc\ndef", with "def" still open. Appending "ghi\r\njkl" must continue
    // that line to "defghi", and cutting the file to 5 bytes leaves "abc\nd".
    const Row rows[] = {
        {"grown: the line that was open goes on",
         [](const std::string& path) {
             std::ofstream(path, std::ios::app | std::ios::binary) << "ghi\r\njkl";
         },
         {"abc", "defghi", "jkl"}},
        {"cut short: the text ends where the file does",
         [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 5), 0); },
         {"abc", "d"}},
    };
    // Both shapes read on the caller's thread, so no other reader is running while the change is
    // made.
    for (const Shape& shape : {Shape{0, 0}, Shape{2, 0}}) {
        SetFileLoadChunksForTesting(shape.chunkBytes, shape.workers);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << shape.chunkBytes << " bytes");
            // Written anew for each row, because the change of the row before has altered the
            // file.
            const std::string path = WriteBytes("changing.txt", start);
            Document document;
            ASSERT_TRUE(document.StartLoad(path.c_str()));
            row.change(path);
            int percent = 0;
            while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
            }
            EXPECT_EQ(percent, 100);
            EXPECT_EQ(Lines(document), row.lines);
            EXPECT_TRUE(document.IsChangedOnDisk());
        }
    }
}

// A line read in parts is joined where the parts lie, against the end of the last, when the
// bytes between them leave room for its length; otherwise nothing moves and it must be copied.
TEST(JoinLineInPlace, ClosesTheGapsWhenTheyHoldTheLengthAndElseMovesNothing)
{
    // In "abc.def" the six letters need one byte of length, and the gap has it: "abc" moves up by
    // one and 6 is stored in front. A length of 200 takes two bytes, 0xC8 (its low seven bits, 72,
    // with the high bit set) and 0x01, so a single gap is refused.
    const struct {
        const char* what;
        std::string buffer;  // parts are the runs of letters; '.' is unused
        std::string stored;  // what the buffer holds from the stored line on; empty: refused
    } rows[] = {
        {"two parts, a gap of one", "abc.def", "\x06" "abcdef"},
        {"three parts and an empty stretch between", "ab..c.de", "\x05" "abcde"},
        {"no gap at all", "abcdef", ""},
        {"a length of two bytes needs two bytes of gaps",
         std::string(100, 'x') + "." + std::string(100, 'y'), ""},
        {"and takes them when they are there", std::string(100, 'x') + ".." + std::string(100, 'y'),
         std::string("\xC8\x01") + std::string(100, 'x') + std::string(100, 'y')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The parts point into this copy, which must not be resized while they are in use;
        // row.buffer stays as it was for the comparisons.
        std::string buffer = row.buffer;
        std::vector<std::string_view> parts;
        for (size_t at = 0; at < buffer.size();) {
            const size_t start = buffer.find_first_not_of('.', at);
            if (start == std::string::npos) {
                break;
            }
            // The last run has no dot after it, so find gives npos and the minimum turns that into
            // the end of the buffer.
            const size_t end = std::min(buffer.find('.', start), buffer.size());
            parts.emplace_back(buffer.data() + start, end - start);
            at = end;
        }
        // Inserting after the first part needs at least one part, which holds because every buffer
        // starts with a letter.
        parts.insert(parts.begin() + 1, std::string_view());  // an empty part is passed over
        const char* stored = JoinLineInPlace(parts);
        if (row.stored.empty()) {
            EXPECT_EQ(stored, nullptr);
            // A refusal must leave every byte in place, since the caller still has to copy the
            // parts from there.
            EXPECT_EQ(buffer, row.buffer);
            continue;
        }
        ASSERT_NE(stored, nullptr);
        const char* end = buffer.data() + buffer.size();
        // The joined line ends where the last part ended, which in these rows is the end of the
        // buffer, so everything from the returned pointer on is the length and the text.
        EXPECT_EQ(std::string(stored, end), row.stored);
        // Nothing before the stored line is written.
        const size_t before = static_cast<size_t>(stored - buffer.data());
        // In "ab..c.de" the line needs 6 of the 8 bytes and starts at offset 2, so the first two
        // must still read "ab".
        EXPECT_EQ(buffer.substr(0, before), row.buffer.substr(0, before));
    }
}
