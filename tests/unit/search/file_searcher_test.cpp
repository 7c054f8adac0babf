#include "document/document.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "search/file_searcher.h"
#include "search/search_pattern.h"
#include "support/temporary_folder.h"
#include "unit/search/file_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using search_test::WriteFile;

namespace {

struct Expression {
    const char* text;
    bool regular;
    bool matchCase;
};

std::string Found(int number, std::string_view text)
{
    return std::to_string(number) + ": " + std::string(text);
}

// The lines FileSearcher reports, as "number: text"; a failure is the last entry.
std::vector<std::string> LinesFromTheSearcher(const std::string& path, const Expression& find,
                                              bool wholeWord)
{
    SearchPattern pattern;
    std::string error;
    if (!pattern.Compile(find.text, find.regular, find.matchCase, &error)) {
        return {"compile: " + error};
    }
    std::vector<std::string> lines;
    FileSearcher searcher;
    if (!searcher.Open(path.c_str())) {
        return {"open: " + searcher.ErrorText()};
    }
    while (searcher.FindMatch(pattern, wholeWord)) {
        lines.push_back(Found(searcher.LineNumber(), searcher.Line()));
    }
    if (!searcher.ErrorText().empty()) {
        lines.push_back("error: " + searcher.ErrorText());
    }
    return lines;
}

// The plain reference: the text split into lines by hand ("\n" ends a line, a "\r" before it
// belongs to the line end, the last line may have no line end) and each line matched alone, as
// UTF-8 when the whole text is.
std::vector<std::string> LinesMatchedOneByOne(const std::string& bytes, const Expression& find,
                                              bool wholeWord)
{
    std::string expression = find.text;
    if (!find.regular) {
        const std::unique_ptr<char[]> escaped(EscapeRegex(find.text));
        expression = escaped.get();
    }
    Regex regex;
    if (!regex.Compile(expression.c_str(), !find.matchCase, false,
                       SearchTextMode(IsValidUtf8(bytes), find.text))) {
        return {"compile: " + std::string(regex.ErrorText())};
    }
    std::vector<std::string> lines;
    int number = 1;
    for (size_t start = 0; start < bytes.size(); ++number) {
        const size_t lineEnd = bytes.find('\n', start);
        std::string text = bytes.substr(start, lineEnd == std::string::npos ? std::string::npos
                                                                            : lineEnd - start);
        if (lineEnd != std::string::npos && !text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        int offsets[Regex::kOffsetCount];
        const int result = MatchInLine(regex, text.data(), static_cast<int>(text.size()), 0,
                                       offsets, Regex::kOffsetCount, wholeWord);
        if (result < 0) {
            lines.push_back("error: " + Regex::MatchErrorText(result));
            break;
        }
        if (result > 0) {
            lines.push_back(Found(number, text));
        }
        start = lineEnd == std::string::npos ? bytes.size() : lineEnd + 1;
    }
    return lines;
}

class FileSearcherTest : public testing::Test
{
protected:
    std::string Make(const std::string& bytes)
    {
        const std::string path = m_folder.Path() + "/text";
        WriteFile(path, bytes);
        return path;
    }

    // Every expression, with and without whole words, finds exactly the reference's lines.
    void ExpectSameLinesAsTheReference(const std::string& bytes,
                                       const std::vector<Expression>& expressions)
    {
        const std::string path = Make(bytes);
        for (const Expression& find : expressions) {
            for (const bool wholeWord : {false, true}) {
                SCOPED_TRACE(testing::Message() << find.text << (find.regular ? " regex" : "")
                                                << (find.matchCase ? " case" : "")
                                                << (wholeWord ? " words" : ""));
                EXPECT_EQ(LinesFromTheSearcher(path, find, wholeWord),
                          LinesMatchedOneByOne(bytes, find, wholeWord));
            }
        }
    }

    TemporaryFolder m_folder;
};

}  // namespace

// The quick search over a whole buffer of lines must never pass over a line in which the
// expression matches on its own: each construct that looks at a line's ends or keeps what it
// took meets lines ended by CR LF and LF, empty lines, a lone CR, a NUL, high bytes and a last
// line without a line break.
TEST_F(FileSearcherTest, QuickSearchNeverSkipsALineThatMatchesOnItsOwn)
{
    const std::string text = std::string("alpha beta gamma\r\n"
                                         "\r\n"
                                         "\n"
                                         "Alpha\rbeta\n"
                                         "word  \r\n"
                                         "x") +
                             '\0' + "y abc_def\n"
                             "aab ABC cat concat\n"
                             "  \n"
                             "dog\r\r\n"
                             "\xe9t\xe9 caf\xe9 b\n"
                             "worda\n"
                             "beta";
    const std::vector<Expression> expressions = {
        // Literal text, its special characters escaped.
        {"beta", false, true},
        {"ABC", false, false},
        {"c.t", false, true},
        {"$", false, true},
        {" ", false, true},
        // Anchors and ends of lines.
        {"^", true, true},
        {"^$", true, true},
        {"^a", true, true},
        {"^\\s*$", true, true},
        {"a$", true, true},
        {"\\r$", true, true},
        {"\\s$", true, true},
        {"\\Aw", true, true},
        {"a\\z", true, true},
        {"a\\Z", true, true},
        {"(?m)^b", true, true},
        {"(?-m)^b", true, true},
        {"(?^)^b", true, true},
        // Word boundaries, spaces and classes that would also take a line end.
        {"\\bbeta\\b", true, true},
        {"\\Beta", true, true},
        {"\\b", true, true},
        {"\\B", true, true},
        {"d\\s*\\B", true, true},
        {"\\s*", true, true},
        {"\\s+", true, true},
        {"[^x]", true, true},
        {"[^a-z ]+", true, true},
        {"a.b", true, true},
        {"(?s)a.*b", true, true},
        {"\\x00", true, true},
        {"[\\x80-\\xff]", true, true},
        // What keeps what it took, or looks around the match.
        {"d\\s*+\\B", true, true},
        {"(?>d\\s*)\\B", true, true},
        {"[^x]*+\\b", true, true},
        {"(?x) d \\s* + \\B", true, true},
        {"d\\s*\\Q\\E+\\B", true, true},
        {"d\\s*(?#c)+\\B", true, true},
        {"(?<=a)b", true, true},
        {"(?<!a)b", true, true},
        {"b(?=e)", true, true},
        {"a(?!b)", true, true},
        {"d(?=\\s*\\B)", true, true},
        {"a\\Kb", true, true},
        {"(?(?=a)ab|c)", true, true},
        // Caseless letters, back-references and alternations.
        {"ALPHA", true, false},
        {"(?i)abc", true, true},
        {"(\\w)\\1", true, true},
        {"(a)\\1", true, false},
        {"cat|dog|word", true, true},
        {"x*", true, true},
    };
    ExpectSameLinesAsTheReference(text, expressions);
}

// In a UTF-8 file a character is one unit: whole words, caseless letters, "." and classes of
// every script; the same file with one byte that is not UTF-8, even far into it, is all single
// bytes. The quick search keeps its guarantee either way.
TEST_F(FileSearcherTest, AUtf8FileIsSearchedByCharacterAndAnyOtherByByte)
{
    const std::string utf8 = "caf\xC3\xA9\r\n"
                             "CAF\xC3\x89 caf\n"
                             "\xC3\xA9t\xC3\xA9 na\xC3\xAFve\n"
                             "\xE2\x82\xAC 5 \xF0\x9F\x98\x80\n"
                             "\xD0\xB6\xD0\xB8\xD0\xB2 x\xE2\x80\x94y\n"
                             "e\xCC\x81t\xC3\xA9\n"
                             "\n"
                             "\xE4\xB8\xAD\xE6\x96\x87";
    const std::vector<Expression> expressions = {
        {"caf", false, true},
        {"caf\xC3\xA9", false, false},
        {"\xC3\xA9", false, false},
        {"t\xC3\xA9", false, true},
        {"\xE2\x82\xAC", false, true},
        {"ve", false, true},
        {"^caf.$", true, true},
        {"^.{3}$", true, true},
        {"^.$", true, true},
        {"\\w+$", true, true},
        {"\\b\\w\\b", true, true},
        {"[^\\x00-\\x7f]", true, true},
        {"\\x{e9}", true, false},
        {"\\p{Cyrillic}", true, true},
        {"x.y", true, true},
        {"\\s\\S\\s", true, true},
        {"(?<=\xC3\xA9)t", true, true},
        {"x*", true, true},
    };
    ExpectSameLinesAsTheReference(utf8, expressions);

    // Larger than one piece (256 KiB), with the only invalid byte near its end.
    std::string lines;
    while (lines.size() < 300 * 1024) {
        lines += "plain line of text\n";
    }
    const std::vector<Expression> few = {{"caf", false, true}, {"^caf.$", true, true}};
    ExpectSameLinesAsTheReference(utf8 + "\n" + lines + "caf\xC3\xA9\n", few);
    ExpectSameLinesAsTheReference(utf8 + "\n" + lines + "caf\xE9\n", few);
}

// Caseless, "k" and "s" also match KELVIN SIGN and LONG S in a UTF-8 file, as in a document;
// in a file that is not UTF-8 those bytes are other characters. A text without those letters,
// or a file without those characters, is searched as bytes all the same.
TEST_F(FileSearcherTest, CaselessKAndSFindTheirNonAsciiPartnersInUtf8Files)
{
    const std::string partners = "\xE2\x84\xAA" "elvin\n"  // KELVIN SIGN
                                 "ma\xC5\xBF" "k\n"         // LONG S
                                 "plain line\n"
                                 "MASK KELVIN\n";
    const std::vector<Expression> expressions = {
        {"k", false, false},     {"kelvin", false, false}, {"mask", false, false},
        {"S", false, false},     {"k", false, true},       {"line", false, false},
        {"a.k", true, false},
    };
    ExpectSameLinesAsTheReference(partners, expressions);
    ExpectSameLinesAsTheReference(partners + "caf\xE9\n", expressions);

    // Far into a file of more than one piece.
    std::string lines;
    while (lines.size() < 300 * 1024) {
        lines += "plain line of text\n";
    }
    ExpectSameLinesAsTheReference(lines + partners, {{"kelvin", false, false}});
}

// Lines of any length arrive whole and keep the editor's numbers, also where the file is read in
// more than one piece and where a line is longer than the first piece.
TEST_F(FileSearcherTest, LongLinesAndManyPiecesKeepTheLineNumbers)
{
    std::string text;
    for (int index = 0; index < 20000; ++index) {
        text += "line " + std::to_string(index) + (index % 997 == 0 ? " needle\r\n" : "\n");
    }
    text += "needle" + std::string(100000, 'x') + "needle" + std::string(100000, 'y') + "\n";
    for (int index = 0; index < 20000; ++index) {
        text += index % 1499 == 0 ? "needle\n" : "\n";
    }
    text += std::string(600000, 'z') + "needle\r\n";
    text += "needle";
    ExpectSameLinesAsTheReference(text, {{"needle", false, true},
                                         {"^needle", true, true},
                                         {"needle$", true, true},
                                         {"[xz]needle", true, true},
                                         {"e\\b", true, true}});
}

// An expression the engine gives up on (a long run of a's before the "b" it needs) stops the
// search in that file, with the reason, after the lines found before it.
TEST_F(FileSearcherTest, TooMuchBacktrackingStopsTheFileWithItsReason)
{
    const std::string path = Make("ab\n" + std::string(30000, 'a') + "-b\nab\n");
    EXPECT_EQ(LinesFromTheSearcher(path, {"(a+)+b", true, true}, false),
              (std::vector<std::string>{"1: ab",
                                        "error: the expression needs too much backtracking"}));
}

TEST_F(FileSearcherTest, MissingFileOrFolderCannotBeOpened)
{
    for (const std::string& path : {m_folder.Path() + "/missing", m_folder.Path()}) {
        FileSearcher searcher;
        EXPECT_FALSE(searcher.Open(path.c_str())) << path;
        EXPECT_NE(searcher.ErrorText(), "") << path;
    }
}
