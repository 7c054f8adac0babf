/*
 * Tests for commands that change a block of lines: indenting, unindenting, toggling line comments
 * and refilling a paragraph. A test opens text in which ^ marks where the selection starts and |
 * the cursor, sends a command and compares the text, with the marks put back where Show is used.
 * Comment commands take their marker from the document's language, so tests set m_language after
 * Open and before Send.
 */
#include "editor/highlighter_language.h"
#include "unit/editor/document_commands_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

class BlockEditsTest : public DocumentCommandsFixture
{
protected:
    // A language with nothing but a name and a line comment. m_length is stored apart from m_text
    // and has to agree with it.
    BlockEditsTest()
    {
        m_cLike.m_name = "CLike";
        m_cLike.m_lineComment = std::make_unique<HighlighterToken>();
        m_cLike.m_lineComment->m_text = "//";
        m_cLike.m_lineComment->m_length = 2;
    }

    // Splits at blanks and drops a marker standing alone, so that texts compare by their words
    // whatever the line breaks. A marker stuck to a word stays and shows up as a difference.
    static std::vector<std::string> Words(const std::string& text)
    {
        std::istringstream stream(text);
        std::vector<std::string> words;
        for (std::string word; stream >> word;) {
            if (word != "//") {
                words.push_back(word);
            }
        }
        return words;
    }

    HighlighterLanguage m_cLike;
};

}  // namespace

TEST_F(BlockEditsTest, IndentAndUnindentWholeLines)
{
    // IndentBlock changes nothing for a selection inside one line; across lines the selection
    // grows to whole lines. Unindenting takes one tab or up to four spaces: six spaces leave two,
    // three leave none.
    const struct {
        const char* before;
        const char* command;
        bool tabsAsSpaces;
        const char* after;
    } rows[] = {
        // A block ending at a line's start leaves that line alone; empty lines stay empty.
        {"^one\n\ntwo\n|three", "IndentBlock", true, "^    one\n\n    two\n|three"},
        {"o^ne\ntw|o\nx", "IndentBlock", true, "^    one\n    two\n|x"},
        {"^one\ntw|o", "IndentBlock", false, "^\tone\n\ttwo|"},
        {"o^n|e", "IndentBlock", true, "o^n|e"},
        {"^\tone\n   two\n      three\n|four", "UnindentBlock", true, "^one\ntwo\n  three\n|four"},
        {"  o^ne\n    tw|o", "UnindentBlock", true, "^one\ntwo|"},
    };
    for (const auto& row : rows) {
        Open(row.before);
        SetSetting("TabsAsSpaces", row.tabsAsSpaces ? 1 : 0);
        Send(row.command);
        EXPECT_EQ(Show(), row.after) << row.before;
    }
    // Undoes the last row's command, whose document is still open; one Undo restores both lines.
    Send("Undo");
    EXPECT_EQ(Text(), "  one\n    two");
}

TEST_F(BlockEditsTest, ToggleCommentFollowsTheFirstLine)
{
    // The first line decides for the block. If it has the marker, markers are removed with at most
    // one blank after them, so "//  z" keeps one blank and the bare y stays as it is.
    const struct {
        const char* before;
        const char* after;
    } rows[] = {
        {"^a\nb\n|c", "// a\n// b\nc"},
        {"^// a\n// b\n|c", "a\nb\nc"},
        {"^//x\ny\n//  z|", "x\ny\n z"},
        {"a|b", "ab"},  // no selection
    };
    for (const auto& row : rows) {
        Open(row.before);
        m_doc->m_language = &m_cLike;
        Send("ToggleComment");
        EXPECT_EQ(Text(), row.after) << row.before;
    }
    Open("^a\n|b");
    Send("ToggleComment");  // no language: no marker
    EXPECT_EQ(Text(), "a\nb");
}

TEST_F(BlockEditsTest, ReformatRefillsACommentParagraphWithinSeventyNineCharacters)
{
    std::string words[40];
    for (int i = 0; i < 40; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        // Lengths repeat after 9 words and letters after 26, so no two of the 40 words are equal,
        // and a lost or swapped one shows in the comparison.
        words[i] = "w" + std::string(static_cast<size_t>(1 + i % 9), letter);
    }
    auto join = [&words](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i) {
            text += (i > from ? " " : "") + words[i];
        }
        return text;
    };
    // Ragged lines, one of them holding only the marker and one with trailing blanks.
    const std::string paragraph = "    // " + join(0, 3) + "\n    // " + join(3, 25) +
                                  "  \n    //\n    //" + join(25, 40);
    Open("int f();\n" + paragraph + "\n|int g();");
    m_doc->m_language = &m_cLike;
    // On the paragraph's second line, so the command has to go back to find where it begins.
    m_doc->SetCursor(5, 2, false);
    Send("ReformatParagraph");

    const std::vector<std::string> lines = Lines(*m_doc);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "int f();");
    EXPECT_EQ(lines.back(), "int g();");
    std::string refilled;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_EQ(line.substr(0, 7), "    // ") << line;
        // Each line takes every word that fits: the next line's first word would not.
        if (i + 2 < lines.size()) {
            const std::string nextWord = Words(lines[i + 1]).front();
            EXPECT_GT(line.size() + 1 + nextWord.size(), 79u) << line;
        }
        refilled += line + "\n";
    }
    EXPECT_EQ(Words(refilled), Words(join(0, 40)));

    Send("Undo");
    EXPECT_EQ(Text(), "int f();\n" + paragraph + "\nint g();");
}

TEST_F(BlockEditsTest, ReformatCutsAWordLongerThanALineWithoutLosingAnyOfIt)
{
    // The 100 letters are cut into 79 and 21, and the rest of the paragraph, up to the blank line,
    // follows the 21.
    const std::string longWord(100, 'x');
    Open("|" + longWord + " tail\nnext\n\nafter");
    Send("ReformatParagraph");
    EXPECT_EQ(Text(),
              std::string(79, 'x') + "\n" + std::string(21, 'x') + " tail next\n\nafter");

    Open("  |\nword");
    Send("ReformatParagraph");  // on a blank line: nothing
    EXPECT_EQ(Text(), "  \nword");

    Open("|a\nb");
    m_doc->m_columnMode = true;
    Send("ReformatParagraph");
    EXPECT_EQ(Status(), "error: ReformatParagraph is not available in column mode");
    EXPECT_EQ(Text(), "a\nb");
}
