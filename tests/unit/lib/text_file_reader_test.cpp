/*
 * Runs a line and token reader over small files in a temporary folder and checks what comes back,
 * including state it exposes in public fields. A fixture writes the file and returns its path, and
 * a reader opened on it needs a line read before it has tokens to give. The long-line tests also
 * use the queue of message dialog answers, to show that reading raised no box.
 */
#include "lib/text_file_reader.h"

#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TextFileReaderTest : public testing::Test {
protected:
    std::string WriteFile(const std::string& contents)
    {
        const std::filesystem::path path =
            std::filesystem::path(m_folder.Path()) / ("file" + std::to_string(m_filesWritten++));
        // Binary mode keeps line breaks as given where text mode would translate them; the
        // expected "crlf\r" depends on it. The stream is a temporary, so the file is flushed and
        // closed when this statement ends, before a reader opens it.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    std::vector<std::string> ReadAllLines(TextFileReader& reader)
    {
        std::vector<std::string> lines;
        while (reader.ReadLine()) {
            lines.emplace_back(reader.m_line.get());
        }
        return lines;
    }

    TemporaryFolder m_folder;
    int m_filesWritten = 0;
};

}  // namespace

TEST_F(TextFileReaderTest, MissingFileIsNotOpenAndHasNoLines)
{
    TextFileReader reader((m_folder.Path() + "/absent.ini").c_str());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadLine());
    EXPECT_EQ(reader.GetNextToken(), nullptr);
}

TEST_F(TextFileReaderTest, LinesLoseCommentsAndLineFeedsAndTheLastLineIsDelivered)
{
    const std::string path = WriteFile(
        "key value # comment\n"
        "colour \\#ff0000 # red\n"
        "# whole-line comment\n"
        "\n"
        "crlf\r\n"
        "last line without break");
    TextFileReader reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());

    // The backslash of an escaped # turns into a space, which makes two before #ff0000. A line
    // holding just a comment still comes out, as an empty one, and a carriage return stays because
    // only the line feed is removed.
    const std::vector<std::string> expected = {
        "key value ", "colour  #ff0000 ", "", "", "crlf\r", "last line without break",
    };
    EXPECT_EQ(ReadAllLines(reader), expected);
    // Six lines were delivered, and the read that found the end counted as well, which makes
    // seven.
    EXPECT_EQ(reader.m_lineNum, 7);
    EXPECT_STREQ(reader.m_line.get(), "");
    EXPECT_FALSE(reader.ReadLine());
}

TEST_F(TextFileReaderTest, EmptyFileAndFileEndingInLineBreakHaveNoExtraLine)
{
    TextFileReader empty(WriteFile("").c_str());
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_TRUE(ReadAllLines(empty).empty());

    TextFileReader terminated(WriteFile("one\ntwo\n").c_str());
    EXPECT_EQ(ReadAllLines(terminated), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextFileReaderTest, SplitsLinesIntoTokens)
{
    struct Case {
        const char* separators;  // null: the default set
        const char* line;
        std::vector<std::string> tokens;
    };
    // In the default set "=" is a token character, while colon, comma and line break characters
    // separate. A set passed in replaces the default, so "a:b" stays whole. Quotes remain in the
    // token, and a backslash before a quote keeps it from closing the run.
    const Case cases[] = {
        {nullptr, "a = b", {"a", "=", "b"}},
        {nullptr, "key: one,two\r\n", {"key", "one", "two"}},
        {nullptr, " \t, ", {}},
        {" ", "\"two words\" x", {"\"two words\"", "x"}},
        {" ", "say \"a \\\"quoted\\\" word\" end", {"say", "\"a \\\"quoted\\\" word\"", "end"}},
        {" ", "\"closing quote ends line\"", {"\"closing quote ends line\""}},
        {" ", "\"never closed, to the end", {"\"never closed, to the end"}},
        {" ", "a:b c", {"a:b", "c"}},
        // Only fifteen separators are taken: X and Y stay token characters.
        {"0123456789abcdeXY", "1X2Y3", {"X", "Y"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        TextFileReader reader(WriteFile(row.line).c_str());
        if (row.separators) {
            reader.SetSeparators(row.separators);
        }
        ASSERT_TRUE(reader.ReadLine());
        std::vector<std::string> tokens;
        while (const char* token = reader.GetNextToken()) {
            tokens.emplace_back(token);
        }
        EXPECT_EQ(tokens, row.tokens);
        EXPECT_FALSE(reader.HasMoreTokens());
        EXPECT_EQ(reader.GetNextToken(), nullptr);
    }
}

TEST_F(TextFileReaderTest, RestOfLineSkipsSeparatorsAndLeavesTokensInPlace)
{
    TextFileReader reader(WriteFile("name:  rest of line\nword   \nword\n").c_str());

    ASSERT_TRUE(reader.ReadLine());
    EXPECT_STREQ(reader.GetNextToken(), "name");
    EXPECT_TRUE(reader.HasMoreTokens());
    EXPECT_STREQ(reader.GetRestOfLine(), "rest of line");
    // Fetching the rest neither moved the read position nor cut up the text, so the next token
    // still begins at "rest".
    EXPECT_STREQ(reader.GetNextToken(), "rest");

    // Only separators left: an empty rest, not null.
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_STREQ(reader.GetNextToken(), "word");
    EXPECT_FALSE(reader.HasMoreTokens());
    EXPECT_STREQ(reader.GetRestOfLine(), "");

    // Read to the very end: null.
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_STREQ(reader.GetNextToken(), "word");
    EXPECT_EQ(reader.GetRestOfLine(), nullptr);
}

TEST_F(TextFileReaderTest, LongLinesGrowTheBufferAndAreReadWhole)
{
    struct Case {
        size_t length;
        int capacity;
    };
    // The buffer holds the line feed too: 127 characters fit the first 128.
    const Case cases[] = {{127, 128}, {128, 256}, {200, 256}, {65536, 65536}};
    // In the second row 128 characters and the line feed need 129 places, so the capacity goes up
    // to 256. In the last, the characters alone fill 65536, and the line feed must still be
    // consumed without giving an extra empty line.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.length);
        const std::string longLine(row.length, 'x');
        TextFileReader reader(WriteFile(longLine + "\nnext\n").c_str());

        // Reaching the limit is no fault; were the assertion raised, this answer would record it.
        QueueMessageDialogAnswer(ResultNo);
        EXPECT_EQ(ReadAllLines(reader), (std::vector<std::string>{longLine, "next"}));
        EXPECT_EQ(reader.m_lineCapacity, row.capacity);
        EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
        // No box took the queued answer, so it is dropped before the next row, and the global flag
        // is reset so that one row cannot silence assertions in another.
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
}

// The reader raises no box of its own: the caller is told the line was cut and decides.
TEST_F(TextFileReaderTest, OverlongLineIsCutAtTheLimitAndSaysSo)
{
    for (const size_t length : {size_t{65537}, size_t{70000}}) {
        SCOPED_TRACE(length);
        TextFileReader reader(WriteFile(std::string(length, 'y') + "\nnext").c_str());
        ASSERT_TRUE(reader.ReadLine());
        EXPECT_TRUE(reader.LineWasCut());
        // At length 70000 the first 65536 characters are kept and the other 4464 are dropped, not
        // delivered as a line of their own: the next read gives "next".
        EXPECT_EQ(std::string(reader.GetNextToken()), std::string(65536, 'y'));
        ASSERT_TRUE(reader.ReadLine());
        EXPECT_FALSE(reader.LineWasCut());
        EXPECT_STREQ(reader.GetNextToken(), "next");
        EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
    }
}
