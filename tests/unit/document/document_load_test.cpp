#include "support/document_fixture.h"

#include "lib/hi_res_time.h"
#include "support/ordinary_user.h"
#include "system/memory_info.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

class DocumentLoadTest : public testing::Test, protected DocumentFixture
{
};

}  // namespace

TEST_F(DocumentLoadTest, LinesAndLineEndingFollowTheFileAndSaveBackByteForByte)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int lineEnding;
        bool savesIdentically;  // a file with mixed endings is saved in one style
    };
    const std::string longLine(5000, 'q');
    // 65535 letters and the CR make 65536 bytes, so the LF comes first in the next read. The CR
    // must be held back until then, or it would stay in the line.
    const std::string bufferEdge = std::string(65535, 'x') + "\r\nnext";  // CR ends one read
    // The NUL row gives its length of 5, since a string built from the bare literal would end at
    // the first NUL. Text that ends in a line break yields one more, empty line.
    const Row rows[] = {
        {"two lines and a break", "a\nb\n", {"a", "b", ""}, Document::Unix, true},
        {"dos without final break", "a\r\nb", {"a", "b"}, Document::Dos, true},
        {"mixed: last ending wins", "a\r\nb\nc", {"a", "b", "c"}, Document::Unix, false},
        {"no line feed at all", "just text", {"just text"}, Document::Unix, true},
        {"empty file", "", {""}, Document::Unix, true},
        {"lone carriage return stays", "a\rb\n", {"a\rb", ""}, Document::Unix, true},
        {"NUL bytes", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)},
         Document::Unix, true},
        {"long line kept whole", longLine + "\nz", {longLine, "z"}, Document::Unix, true},
        {"CR LF split by a refill", bufferEdge, {std::string(65535, 'x'), "next"}, Document::Dos,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document document;
        ASSERT_TRUE(LoadText(document, row.bytes));
        EXPECT_EQ(Lines(document), row.lines);
        EXPECT_EQ(document.m_lineEnding, row.lineEnding);
        EXPECT_FALSE(document.IsModified());
        // Counts the bytes of the file, so both bytes of a CR LF are included although neither is
        // in a line.
        EXPECT_EQ(document.m_fileSize, static_cast<long long>(row.bytes.size()));

        const std::string copy = Folder() + "/copy";
        ASSERT_TRUE(document.WriteFile(copy.c_str()));
        if (row.savesIdentically) {
            // In the mixed row the one CR LF would be written as LF, so only its lines can be
            // compared.
            EXPECT_EQ(ReadBytes(copy), row.bytes);
        }
    }
}

TEST_F(DocumentLoadTest, EmptyFileFinishesOnTheFirstSlice)
{
    Document document;
    ASSERT_TRUE(document.StartLoad(WriteBytes("empty", "").c_str()));
    // No bytes means no progress to measure, so the answer must be 100 at once, and the document
    // still has one empty line.
    EXPECT_EQ(document.ContinueLoad(), 100);
    EXPECT_EQ(document.GetNumLines(), 1);
}

TEST_F(DocumentLoadTest, BigFileLoadsInSlicesAndRoundTrips)
{
    // Several megabytes in one line, then many short lines: at least one slice ends early.
    std::string bytes(5 * 1024 * 1024, 'm');
    for (int i = 0; i < 200000; ++i) {
        bytes += "\nline " + std::to_string(i);
    }
    const std::string path = WriteBytes("big", bytes);
    Document document;
    ASSERT_TRUE(document.StartLoad(path.c_str()));
    int percent;
    int previous = 0;
    // Below 100 there is more to read. Progress may stand still between slices but not fall, and
    // 100 is kept for the end, since it is what stops this loop.
    while ((percent = document.ContinueLoad()) < 100) {
        ASSERT_GE(percent, previous);
        ASSERT_LE(percent, 99);
        previous = percent;
    }
    EXPECT_EQ(document.GetNumLines(), 200001);
    EXPECT_EQ(document.GetLine(0).size(), 5u * 1024 * 1024);
    EXPECT_EQ(document.GetLine(200000), "line 199999");
    // Goes over the very file that was loaded, so the comparison needs the original bytes kept in
    // memory.
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(ReadBytes(path), bytes);

    // Five megabytes and not one line break, as a minified script: one line, saved unchanged.
    const std::string oneLine(5 * 1024 * 1024, 'w');
    Document single;
    ASSERT_TRUE(LoadText(single, oneLine, "oneline.js"));
    EXPECT_EQ(single.GetNumLines(), 1);
    ASSERT_TRUE(single.Save());
    EXPECT_EQ(ReadBytes(single.GetFilename()), oneLine);
}

TEST_F(DocumentLoadTest, OnlyARegularFileThatFitsInMemoryOpensAndTheRestSayWhy)
{
    // A FIFO without a writer would hang a blocking open; /dev/zero never ends; a sparse file
    // of a terabyte claims more than any memory here.
    const std::string fifo = Folder() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = Folder() + "/huge.txt";
    {
        std::ofstream(huge) << "x";
        ASSERT_EQ(truncate(huge.c_str(), 1LL << 40), 0);
    }
    const struct {
        std::string path;
        std::string reason;  // the start of it
    } cases[] = {
        {Folder(), "it is a folder"},
        {Folder() + "/missing.txt", "No such file or directory"},
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {huge, "it is larger than the memory available: 1048576 MB"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        Document document;
        EXPECT_FALSE(document.StartLoad(item.path.c_str()));
        EXPECT_FALSE(document.IsLoading());
        EXPECT_EQ(document.LoadError().substr(0, item.reason.size()), item.reason);
    }

    // A file of root's that an ordinary user may not read (run as root, the check gives root
    // up; otherwise every file here is the user's own).
    if (geteuid() != 0) {
        return;
    }
    chmod(Folder().c_str(), 0755);
    const std::string secret = WriteBytes("secret.txt", "secret");
    chmod(secret.c_str(), 0600);
    EXPECT_EQ(RunAsOrdinaryUser([&] {
        Document document;
        if (document.StartLoad(secret.c_str())) {
            return std::string("the unreadable file loaded");
        }
        return document.LoadError() == "Permission denied" ? std::string()
                                                           : "the reason was " + document.LoadError();
    }), "");
}

namespace {

double g_fakeSeconds = 0.0;

// Every reading of the clock is 50 ms later: a slice of a load, 100 ms long, reads the clock
// between its steps and so takes two steps of twenty reads each.
double SteppingClock()
{
    return g_fakeSeconds += 0.05;
}

}  // namespace

TEST_F(DocumentLoadTest, ALineAsLongAsTheFileIsReadInBoundedSlices)
{
    const std::string oneLine(8 * 1024 * 1024, 'w');
    const std::string path = WriteBytes("oneline.txt", oneLine);
    Document document;
    ASSERT_TRUE(document.StartLoad(path.c_str()));
    SetHighResClockSourceForTesting(SteppingClock);
    int slices = 0;
    int percent = 0;
    while ((percent = document.ContinueLoad()) < 100 && percent >= 0) {
        ++slices;
    }
    SetHighResClockSourceForTesting(nullptr);
    EXPECT_EQ(percent, 100);
    // A slice reads a few megabytes at most, so Escape is seen while the line loads.
    EXPECT_GE(slices, 2);
    ASSERT_EQ(document.GetNumLines(), 1);
    EXPECT_EQ(document.GetLine(0), oneLine);
}

namespace {

// A machine with a megabyte to spare.
long long OneMegabyteFree()
{
    return 1024 * 1024;
}

}  // namespace

// A file another program keeps writing to may never end: the load stops once it has read more
// than the memory it found free could hold, whether the growth makes long lines or many.
TEST_F(DocumentLoadTest, AFileThatGrowsPastTheMemoryFreeWhileItLoadsIsStopped)
{
    const struct {
        const char* what;
        std::string growth;
    } rows[] = {
        {"one long line", std::string(2 * 1024 * 1024, 'g')},
        {"short lines", [] {
             std::string lines;
             while (lines.size() < 2 * 1024 * 1024) {
                 lines += "a short line\n";
             }
             return lines;
         }()},
    };
    SetAvailableMemorySourceForTesting(OneMegabyteFree);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = WriteBytes("growing.log", std::string(1000, 'x') + "\n");
        Document document;
        ASSERT_TRUE(document.StartLoad(path.c_str()));
        std::ofstream(path, std::ios::app | std::ios::binary) << row.growth;
        int percent = 0;
        while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
        }
        EXPECT_EQ(percent, -1);
        EXPECT_FALSE(document.IsLoading());
        EXPECT_EQ(document.LoadError().rfind("it is larger than the memory available: ", 0), 0u)
            << document.LoadError();
        EXPECT_NE(document.LoadError().find(", with 1 MB free"), std::string::npos);
    }
    SetAvailableMemorySourceForTesting(nullptr);
}

TEST_F(DocumentLoadTest, PathIsSplitIntoFolderNameAndExtension)
{
    Document document;
    ASSERT_TRUE(LoadText(document, "x", "notes.txt"));
    EXPECT_EQ(document.m_path.m_fullPath, Folder() + "/notes.txt");
    EXPECT_EQ(document.m_path.m_filename, "notes.txt");
    // The extension comes without its dot.
    EXPECT_EQ(document.m_path.m_extension, "txt");
    EXPECT_STREQ(document.GetFilename(), (Folder() + "/notes.txt").c_str());
}

TEST_F(DocumentLoadTest, AFileIsUtf8UnlessItsBytesAreNotAndEitherWayItsBytesAreKept)
{
    struct Row {
        std::string bytes;
        Document::Encoding encoding;
    };
    // Bytes such as E9 followed by a space are not valid UTF-8. In the last row the only bad byte
    // is the very last one, a lead byte with nothing after it, so good lines before it must not
    // settle the matter.
    const Row rows[] = {
        {"plain ascii\n", Document::Encoding::Utf8},
        {"caf\xC3\xA9 \xE2\x82\xAC na\xC3\xAFve \xF0\x9F\x98\x80\n", Document::Encoding::Utf8},
        {"caf\xE9 \x80\n", Document::Encoding::Windows1252},
        {"fine\nfine\nlast line \xC3", Document::Encoding::Windows1252},
    };
    Document document;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        // The same document takes each row in turn, so a load must replace the lines and the
        // encoding left by the one before.
        ASSERT_TRUE(LoadText(document, row.bytes));
        EXPECT_EQ(document.m_encoding, row.encoding);
        const std::string copy = Folder() + "/copy";
        ASSERT_TRUE(document.WriteFile(copy.c_str()));
        EXPECT_EQ(ReadBytes(copy), row.bytes);
    }
}
