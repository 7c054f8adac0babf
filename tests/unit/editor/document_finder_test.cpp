/*
 * Runs searches and replacements on small in-memory documents and compares the outcome as strings.
 * A marked text becomes a document with cursor and selection, the find text is compiled for that
 * document's encoding, the finder operations run, and the state is rendered back into the same
 * notation. The document must exist before the compile, which takes its encoding. Table rows open
 * a fresh document but share one finder, so a row's compile replaces the previous expression.
 */
#include "editor/document_finder.h"

#include "document/document.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts mark the cursor with "|" and, for a selection, its anchor with "^".
class DocumentFinderTest : public testing::Test, protected DocumentFixture
{
protected:
    // The marks are dropped while copying, so x and y count only bytes of the real text: "foo
    // ^foo|" becomes "foo foo" with the anchor at column 4 and the cursor at column 7. Without
    // marks the cursor is at 0, 0.
    void Open(const std::string& marked)
    {
        std::string text;
        int cursorX = 0, cursorY = 0, anchorX = -1, anchorY = -1;
        int x = 0, y = 0;
        for (const char c : marked) {
            if (c == '|') {
                cursorX = x;
                cursorY = y;
            } else if (c == '^') {
                anchorX = x;
                anchorY = y;
            } else {
                text += c;
                x = c == '\n' ? 0 : x + 1;
                y += c == '\n' ? 1 : 0;
            }
        }
        m_doc = std::make_unique<Document>();
        ASSERT_TRUE(LoadText(*m_doc, text));
        // The first move sets the point the selection starts from; the second extends from it when
        // its last argument is true. Swapping them would exchange the two ends.
        if (anchorX >= 0) {
            m_doc->SetCursor(anchorX, anchorY, false);
        }
        m_doc->SetCursor(cursorX, cursorY, anchorX >= 0);
    }

    // The inverse of Open, in the same byte columns. Where both marks fall on one position, "^" is
    // written first.
    std::string Show()
    {
        std::string shown;
        for (int y = 0; y < m_doc->GetNumLines(); ++y) {
            const std::string line(m_doc->GetLine(y));
            // Runs one past the last byte so that a cursor or anchor at the end of a line is shown
            // too.
            for (int x = 0; x <= static_cast<int>(line.size()); ++x) {
                if (m_doc->m_selecting && m_doc->m_selectionStartX == x &&
                    m_doc->m_selectionStartY == y) {
                    shown += '^';
                }
                if (m_doc->m_cursorX == x && m_doc->m_cursorY == y) {
                    shown += '|';
                }
                if (x < static_cast<int>(line.size())) {
                    shown += line[static_cast<size_t>(x)];
                }
            }
            if (y + 1 < m_doc->GetNumLines()) {
                shown += '\n';
            }
        }
        return shown;
    }

    // Uses the encoding of the current m_doc, so the text has to be loaded first.
    void CompileOrFail(const std::string& findText, const FindOptions& options)
    {
        FindMessage message;
        ASSERT_TRUE(m_finder.Compile(findText, options, m_doc->m_encoding, &message))
            << message.text;
    }

    std::unique_ptr<Document> m_doc = std::make_unique<Document>();
    DocumentFinder m_finder;
};

// The letters may come in any order, as in "bx". An unknown letter is ignored without a failure,
// so a typo in a table row quietly tests the default.
FindOptions Options(const char* flags)
{
    FindOptions options;
    const std::string text = flags;
    options.backwards = text.find('b') != std::string::npos;
    options.matchCase = text.find('c') != std::string::npos;
    options.wholeWord = text.find('w') != std::string::npos;
    options.regularExpression = text.find('x') != std::string::npos;
    return options;
}

// A long run of a's on which (a+)+[bc] backtracks far beyond the engine's limits.
const std::string kBacktrackingLine(30000, 'a');
// A run of a's has no b or c to finish on, so the engine tries the many ways of splitting it
// between the two plus signs. A short "ab" matches at once.
constexpr const char* kBacktracking = "(a+)+[bc]";
constexpr const char* kBacktrackingMessage =
    "Search stopped: the expression needs too much backtracking";

}  // namespace

// After a match the anchor is at its start and the cursor at its end, in both directions. When
// nothing matches, the old selection is dropped and the cursor stays: "ab^c\nx|yz" becomes
// "abc\nx|yz". An empty match moves the cursor but leaves no selection.
TEST_F(DocumentFinderTest, FindNextSelectsTheNextMatchWrapsAndReportsNone)
{
    // Flags: b backwards, c match case, w whole word, x regular expression.
    struct Row {
        const char* before;
        const char* find;
        const char* flags;
        const char* after;
        const char* message;
    };
    const Row rows[] = {
        {"|foo bar foo", "foo", "", "^foo| bar foo", ""},
        {"^foo| bar foo", "foo", "", "foo bar ^foo|", ""},
        {"foo bar ^foo|", "foo", "", "^foo| bar foo", "Search wrapped"},
        // Backwards from a selected match finds the one before it, not itself.
        {"foo bar ^foo|", "foo", "b", "^foo| bar foo", ""},
        {"^foo| bar foo", "foo", "b", "foo bar ^foo|", "Search wrapped"},
        {"one\n|two\nthree two", "two", "", "one\n^two|\nthree two", ""},
        {"two\none|", "two", "b", "^two|\none", ""},
        {"ab^c\nx|yz", "q", "", "abc\nx|yz", "No match found"},
        {"foobar _foo foo.bar", "foo", "w", "foobar _foo ^foo|.bar", ""},
        {"|ABC abc", "abc", "", "^ABC| abc", ""},
        {"|ABC abc", "abc", "c", "ABC ^abc|", ""},
        {"|axb a.b", "a.b", "", "axb ^a.b|", ""},
        {"|axb a.b", "a.b", "x", "^axb| a.b", ""},
        {"|f(x) f(x)", "f(x)", "", "^f(x)| f(x)", ""},
        // More groups than the offsets hold still match.
        {"|x abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "x", "x ^abcdefghijk|", ""},
        // An empty match at the cursor was found last time: the next one is further on.
        {"|ab", "x*", "x", "a|b", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " / " + row.find + " / " + row.flags);
        Open(row.before);
        const FindOptions options = Options(row.flags);
        CompileOrFail(row.find, options);
        FindMessage message;
        m_finder.FindNext(*m_doc, options.backwards, options.wholeWord, &message);
        EXPECT_EQ(Show(), row.after);
        EXPECT_EQ(message.text, row.message);
        // Wrapping and finding nothing are reported as information, not as errors.
        EXPECT_FALSE(message.error);
    }
}

// A failed compile leaves the finder without an expression; searching or replacing in that state
// has to return false or 0 and leave the document alone.
TEST_F(DocumentFinderTest, ABadOrEmptyFindTextFindsNothing)
{
    FindMessage message;
    // The parenthesis is still open where "a(b" ends, so the reported offset is 3, the length of
    // the text.
    EXPECT_FALSE(m_finder.Compile("a(b", Options("x"), Document::Encoding::Utf8, &message));
    EXPECT_FALSE(m_finder.IsCompiled());
    EXPECT_TRUE(message.error);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the wording after the colon is left open.
    EXPECT_EQ(message.text.rfind("Regular expression compilation failed at offset 3: ", 0), 0u)
        << message.text;

    // An empty find text finds nothing and replaces nothing, without a complaint.
    Open("a|b");
    EXPECT_FALSE(m_finder.Compile("", Options(""), m_doc->m_encoding, &message));
    // The message still held the earlier error, so an empty text means Compile cleared it.
    EXPECT_EQ(message.text, "");
    EXPECT_FALSE(m_finder.FindNext(*m_doc, false, false, &message));
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "x", Options(""), &message), 0);
    EXPECT_EQ(Show(), "a|b");
}

// A press replaces only when the selection is a match; otherwise it finds one. On "foo foo" the
// first press selects, the second writes bar and selects the next foo, the third replaces that.
// With nothing left to find, the cursor ends behind the inserted text, or in front of it when
// searching backwards.
TEST_F(DocumentFinderTest, ReplaceSelectsOnTheFirstPressAndReplacesOnTheNext)
{
    struct Row {
        const char* before;
        const char* find;
        const char* replacement;
        const char* flags;
        const char* afterPresses[3];
    };
    const Row rows[] = {
        {"|foo foo", "foo", "bar", "", {"^foo| foo", "bar ^foo|", "bar bar|"}},
        {"foo foo|", "foo", "bar", "b", {"foo ^foo|", "^foo| bar", "|bar bar"}},
        {"|k=v k=w", "(\\w)=(\\w)", "\\2:\\1", "x", {"^k=v| k=w", "v:k ^k=w|", "v:k w:k|"}},
        // Not a regular expression: the replacement is taken as it stands.
        {"|a.b", "a.b", "\\0", "", {"^a.b|", "\\0|", "\\0|"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " / " + row.find + " / " + row.flags);
        Open(row.before);
        const FindOptions options = Options(row.flags);
        CompileOrFail(row.find, options);
        // The document is not reopened here, so a press starts from the state the one before it
        // left.
        for (const char* after : row.afterPresses) {
            FindMessage message;
            m_finder.Replace(*m_doc, row.replacement, options, &message);
            EXPECT_EQ(Show(), after);
        }
    }
}

// The expression has one group and the replacement asks for group 2. The first press only selects,
// so the error comes on the second.
TEST_F(DocumentFinderTest, ReplaceWithABadBackReferenceKeepsTheMatch)
{
    Open("|ab ab");
    CompileOrFail("(a)b", Options("x"));
    FindMessage message;
    m_finder.Replace(*m_doc, "\\2", Options("x"), &message);
    m_finder.Replace(*m_doc, "\\2", Options("x"), &message);
    EXPECT_EQ(Show(), "^ab| ab");
    EXPECT_TRUE(message.error);
}

// The cursor keeps its line and column, not its place in the text: "a|b" becomes "-|a-b", still at
// column 1. Inserted text is not searched again, so "aaa" with a replaced by aa stops at six a's.
// An empty match at the end of a line is left alone, which is why "ab" gets two replacements and
// not three.
TEST_F(DocumentFinderTest, ReplaceAllReplacesEveryMatchAndKeepsTheCursor)
{
    struct Row {
        const char* before;
        const char* find;
        const char* replacement;
        const char* flags;
        const char* after;
        int count;
        const char* message;
    };
    const Row rows[] = {
        {"a|b", "x*", "-", "x", "-|a-b", 2, "2 replacements made"},
        {"return x;\n|return;", "return", "yield", "", "yield x;\n|yield;", 2,
         "2 replacements made"},
        {"|foo foobar _foo foo.bar", "foo", "X", "w", "|X foobar _foo X.bar", 2,
         "2 replacements made"},
        {"|a=1\nbb=22", "(\\w+)=(\\w+)", "\\2=\\1", "x", "|1=a\n22=bb", 2, "2 replacements made"},
        {"|aaa", "a", "aa", "", "|aaaaaa", 3, "3 replacements made"},
        {"|Ab ab", "ab", "", "c", "|Ab ", 1, "1 replacements made"},
        {"|one\ntwo", "o", "<\n>", "", "|<\n>ne\ntw<\n>", 2, "2 replacements made"},
        {"ab|c", "q", "-", "", "ab|c", 0, "No match found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " / " + row.find + " / " + row.flags);
        Open(row.before);
        const FindOptions options = Options(row.flags);
        CompileOrFail(row.find, options);
        FindMessage message;
        EXPECT_EQ(m_finder.ReplaceAll(*m_doc, row.replacement, options, &message), row.count);
        EXPECT_EQ(Show(), row.after);
        EXPECT_EQ(message.text, row.message);
    }
}

// The four matches lie on three lines. One Undo must restore them all and clear the modified flag;
// a second Undo fails because nothing came before the replacement.
TEST_F(DocumentFinderTest, ReplaceAllIsOneUndoStep)
{
    const std::string text = "int f() {\n    return 1;\n}\nreturn return;\n\treturn(x)";
    ASSERT_TRUE(LoadText(*m_doc, text));
    CompileOrFail("return", Options(""));
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "yield", Options(""), nullptr), 4);
    EXPECT_EQ(AllText(*m_doc), "int f() {\n    yield 1;\n}\nyield yield;\n\tyield(x)");
    int x = 0, y = 0;
    ASSERT_TRUE(m_doc->Undo(&x, &y));
    EXPECT_EQ(AllText(*m_doc), text);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_FALSE(m_doc->Undo(&x, &y));
    ASSERT_TRUE(m_doc->Redo(&x, &y));
    EXPECT_EQ(AllText(*m_doc), "int f() {\n    yield 1;\n}\nyield yield;\n\tyield(x)");
}

TEST_F(DocumentFinderTest, AnExpressionTheEngineGivesUpOnChangesNothing)
{
    // The first line matches, so Replace All has replaced it when the second line fails; from
    // the cursor both directions meet a failing line first.
    const std::string text = "ab\n" + kBacktrackingLine + "\nzz\n" + kBacktrackingLine;
    ASSERT_TRUE(LoadText(*m_doc, text));
    m_doc->SetCursor(1, 2, false);
    CompileOrFail(kBacktracking, Options("x"));

    FindMessage message;
    for (const bool backwards : {false, true}) {
        EXPECT_FALSE(m_finder.FindNext(*m_doc, backwards, false, &message));
        EXPECT_EQ(message.text, kBacktrackingMessage);
        EXPECT_TRUE(message.error);
        EXPECT_EQ(std::make_pair(m_doc->m_cursorX, m_doc->m_cursorY), std::make_pair(1, 2));
    }

    // The count is 0 although "ab" was replaced on the way, because that change has been taken
    // back.
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "X", Options("x"), &message), 0);
    EXPECT_EQ(message.text, std::string(kBacktrackingMessage) + " - the document is unchanged");
    EXPECT_TRUE(message.error);
    EXPECT_EQ(AllText(*m_doc), text);
    EXPECT_FALSE(m_doc->IsModified());
    int x = 0, y = 0;
    // The abandoned replacement must not stay in the history: a Redo that worked would bring back
    // a half-done change.
    EXPECT_FALSE(m_doc->Undo(&x, &y));
    EXPECT_FALSE(m_doc->Redo(&x, &y));

    // Starts at 5 to prove that 0 is written on failure. The -1 keeps a failed count apart from a
    // count of no matches.
    int selected = 5;
    EXPECT_EQ(m_finder.CountMatches(*m_doc, false, &selected), -1);
    EXPECT_EQ(selected, 0);
}

// A group that took no part in the match is an error, not empty text: "xy" has "y" for group 2,
// the lone "x" has nothing.
TEST_F(DocumentFinderTest, ReplaceAllWithABadBackReferenceChangesNothing)
{
    // Only the second match leaves group 2 out: the first replacement is taken back.
    const std::string text = "xy\nx";
    ASSERT_TRUE(LoadText(*m_doc, text));
    CompileOrFail("(x)(y)?", Options("x"));
    FindMessage message;
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "\\2", Options("x"), &message), 0);
    EXPECT_TRUE(message.error);
    EXPECT_EQ(AllText(*m_doc), text);
    EXPECT_FALSE(m_doc->IsModified());
}

// The selected number counts from 1, and 0 means no match is selected. A cursor inside a foo is
// not enough. With x* on "ab" there are empty matches at columns 0, 1 and 2, and a plain cursor at
// column 1 stands on the second.
TEST_F(DocumentFinderTest, CountMatchesSaysWhichMatchIsSelected)
{
    struct Row {
        const char* text;
        const char* find;
        const char* flags;
        int count;
        int selected;
    };
    const Row rows[] = {
        {"foo ^foo|\nfoo", "foo", "", 3, 2},
        {"fo|o foo\nfoo", "foo", "", 3, 0},
        {"^foo|bar foo", "foo", "w", 1, 0},
        {"foobar ^foo|", "foo", "w", 1, 1},
        {"a|b", "x*", "x", 3, 2},
        {"abc", "q", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.find);
        Open(row.text);
        const FindOptions options = Options(row.flags);
        CompileOrFail(row.find, options);
        int selected = -5;
        EXPECT_EQ(m_finder.CountMatches(*m_doc, options.wholeWord, &selected), row.count);
        EXPECT_EQ(selected, row.selected);
    }
}

// Columns are byte offsets in both encodings. In the Windows-1252 rows "\xE9" does not count as
// part of a word, so "caf" before it matches whole, whereas accented letters in the UTF-8 rows
// prevent that. The euro sign is typed as three bytes but matches the single byte 0x80.
TEST_F(DocumentFinderTest, AUtf8DocumentIsSearchedByCharacterAndAWindows1252OneByByte)
{
    // A text that is not valid UTF-8 loads as Windows-1252; the find text is typed as UTF-8.
    struct Row {
        const char* before;
        Document::Encoding encoding;
        const char* find;
        const char* flags;
        const char* after;
        const char* message;
    };
    constexpr Document::Encoding kUtf8 = Document::Encoding::Utf8;
    constexpr Document::Encoding k1252 = Document::Encoding::Windows1252;
    const Row rows[] = {
        // Caseless knows non-ASCII letters; "." is a whole character; a letter is part of a word.
        {"|CAF\xC3\x89 caf\xC3\xA9", kUtf8, "caf\xC3\xA9", "c", "CAF\xC3\x89 ^caf\xC3\xA9|", ""},
        {"|CAF\xC3\x89 caf\xC3\xA9", kUtf8, "caf\xC3\xA9", "", "^CAF\xC3\x89| caf\xC3\xA9", ""},
        {"|x\xE2\x82\xACy", kUtf8, "x.y", "x", "^x\xE2\x82\xACy|", ""},
        {"|\xE2\x82\xAC", kUtf8, "^.$", "x", "^\xE2\x82\xAC|", ""},
        {"|na\xC3\xAFve ve", kUtf8, "ve", "w", "na\xC3\xAFve ^ve|", ""},
        {"|\xC3\xA9t\xC3\xA9", kUtf8, "t", "w", "|\xC3\xA9t\xC3\xA9", "No match found"},
        {"|\xD0\xB6\xD0\xB8\xD0\xB2 \xD0\xB8", kUtf8, "\\b\\w\\b", "x",
         "\xD0\xB6\xD0\xB8\xD0\xB2 ^\xD0\xB8|", ""},
        // Backwards and past an empty match, the search steps over whole characters.
        {"\xC3\xA9\xC3\xA9|", kUtf8, ".", "bx", "\xC3\xA9^\xC3\xA9|", ""},
        {"|\xC3\xA9", kUtf8, "x*", "x", "\xC3\xA9|", ""},
        // The same searches in Windows-1252 find bytes, the find text turned into them.
        {"|caf\xE9 \xFF", k1252, "caf\xC3\xA9", "", "^caf\xE9| \xFF", ""},
        {"|\xE9\xFF", k1252, ".", "x", "^\xE9|\xFF", ""},
        {"|caf\xE9 caf", k1252, "caf", "w", "^caf|\xE9 caf", ""},
        {"|\x80 \xE2\x82\xAC", k1252, "\xE2\x82\xAC", "", "^\x80| \xE2\x82\xAC", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " / " + row.find + " / " + row.flags);
        Open(row.before);
        // The encoding follows from the bytes, so this catches a row that would test the wrong
        // mode.
        ASSERT_EQ(m_doc->m_encoding, row.encoding);
        const FindOptions options = Options(row.flags);
        CompileOrFail(row.find, options);
        FindMessage message;
        m_finder.FindNext(*m_doc, options.backwards, options.wholeWord, &message);
        EXPECT_EQ(Show(), row.after);
        EXPECT_EQ(message.text, row.message);
    }

    // Empty matches are counted and replaced between characters, not between bytes (Replace
    // All leaves the line's end alone, as in any document).
    Open("|\xC3\xA9\xE2\x82\xAC");
    // The two characters take two and three bytes, so stepping by bytes would count 6 empty
    // matches instead of 3.
    CompileOrFail("x*", Options("x"));
    EXPECT_EQ(m_finder.CountMatches(*m_doc, false, nullptr), 3);
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "-", Options("x"), nullptr), 2);
    EXPECT_EQ(AllText(*m_doc), "-\xC3\xA9-\xE2\x82\xAC");
    // A Windows-1252 document gets the replacement's characters as its own bytes.
    Open("|caf\xE9 \xFF");
    // Compiled again because the document is now Windows-1252 and the last expression was built
    // for UTF-8.
    CompileOrFail("caf\xC3\xA9", Options(""));
    EXPECT_EQ(m_finder.ReplaceAll(*m_doc, "\xE2\x82\xAC\xC3\xA9", Options(""), nullptr), 1);
    EXPECT_EQ(AllText(*m_doc), "\x80\xE9 \xFF");
}
