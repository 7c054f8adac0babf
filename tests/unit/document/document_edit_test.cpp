/*
 * Exercises editing through undo and redo: single characters, line joins and splits, in-line
 * replacements, whole-document conversions and line-ending changes. Each test starts from the same
 * three lines, edits them, then steps back and compares the full text, which shows both what an
 * edit did and where one undo step ends and the next begins. Listeners sit in the global
 * g_lineListeners rather than in the document, so a test that adds one must also take it out.
 */
#include "document/line_listener.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class DocumentEditTest : public testing::Test, protected DocumentFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadText(m_document, "hello world\nsecond line\nthird")); }

    // Sends one Insert per character, each a column further on, as a keyboard would. Whether they
    // become one undo step is left to the document.
    void Type(int x, int y, const std::string& text)
    {
        for (char c : text) {
            m_document.Insert(x++, y, c);
        }
    }

    // Undoes one step; the text afterwards.
    std::string UndoStep()
    {
        // Undo reports a cursor position through these; the callers of this helper compare only
        // the text.
        int x = -1, y = -1;
        EXPECT_TRUE(m_document.Undo(&x, &y));
        return AllText(m_document);
    }

    Document m_document;
    const std::string m_original = "hello world\nsecond line\nthird";
};

// Keeps both kinds of call in one list, so a test can check their order as well as their number.
class RecordingListener : public LineListener
{
public:
    void LinesJoined(const char*, int y) override { m_calls.push_back("joined " + std::to_string(y)); }
    void LineInserted(const char*, int y) override { m_calls.push_back("inserted " + std::to_string(y)); }
    std::vector<std::string> m_calls;
};

}  // namespace

TEST_F(DocumentEditTest, RandomEditsUndoToTheOriginalAndRedoToTheEditedText)
{
    // The fixed seed makes a failing round repeat exactly. The document is not reset between
    // rounds, so undoing must also run back through the edits of earlier rounds to reach the
    // original text.
    std::mt19937 random(20261216);
    for (int round = 0; round < 40; ++round) {
        const int edits = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < edits; ++i) {
            const int y = static_cast<int>(random() % static_cast<unsigned>(m_document.GetNumLines()));
            const int length = static_cast<int>(m_document.GetLine(y).size());
            // Ranges from 0 to length + 2, so some insertions fall past the end of the line and
            // need filler spaces.
            const int x = static_cast<int>(random() % static_cast<unsigned>(length + 3));
            switch (random() % 5) {
            case 0:
                m_document.Insert(x, y, '\r');
                break;
            case 1:
                // Limited to the line length; at exactly that column a deletion joins the next
                // line, or does nothing on the last line.
                m_document.Delete(std::min(x, length), y);
                break;
            case 2:
                // Starts and ends come at random, so groups may be nested, left open or ended
                // without a start, and undo must still cope.
                m_document.StartUndoGroup();
                break;
            case 3:
                m_document.EndUndoGroup();
                break;
            default:
                m_document.Insert(x, y, static_cast<char>('a' + random() % 26));
            }
        }
        const std::string edited = AllText(m_document);
        int x, y;
        while (m_document.Undo(&x, &y)) {
        }
        ASSERT_EQ(AllText(m_document), m_original) << "round " << round;
        EXPECT_FALSE(m_document.IsModified());
        while (m_document.Redo(&x, &y)) {
        }
        ASSERT_EQ(AllText(m_document), edited) << "round " << round;
    }
}

TEST_F(DocumentEditTest, TypingOnMergesAndMovingStartsANewStep)
{
    // The five commas follow one another and form one step. "A" leaves off at column 1, so "B" at
    // column 3 does not continue it, which makes three steps in all.
    Type(5, 0, ",,,,,");
    EXPECT_EQ(AllText(m_document).substr(0, 16), "hello,,,,, world");
    Type(0, 1, "A");
    Type(3, 1, "B");  // elsewhere on the line: a step of its own
    EXPECT_EQ(UndoStep(), "hello,,,,, world\nAsecond line\nthird");
    EXPECT_EQ(UndoStep(), "hello,,,,, world\nsecond line\nthird");
    EXPECT_EQ(UndoStep(), m_original);
}

TEST_F(DocumentEditTest, FillerSpacesBeforeACharacterPastTheEndUndoWithIt)
{
    // "third" has 5 characters, so column 10 needs 5 spaces before the mark. One undo has to
    // remove all 6.
    m_document.Insert(10, 2, '!');
    EXPECT_EQ(m_document.GetLine(2), "third     !");
    EXPECT_EQ(UndoStep(), m_original);
}

TEST_F(DocumentEditTest, DeleteKeyAndBackspaceRunsEachUndoAsOneStep)
{
    for (int i = 0; i < 3; ++i) {
        // The column stays at 0 because the text moves up to it: this takes "h", "e" and "l" in
        // turn.
        m_document.Delete(0, 0);  // Delete key at one place
    }
    for (int x = 5; x >= 3; --x) {
        // Takes "d", "n" and "o" from columns 5, 4 and 3. The run before it was on another line,
        // so the two stay separate steps.
        m_document.Delete(x, 1);  // Backspace moving left
    }
    EXPECT_EQ(AllText(m_document), "lo world\nsec line\nthird");
    EXPECT_EQ(UndoStep(), "lo world\nsecond line\nthird");
    EXPECT_EQ(UndoStep(), m_original);
}

TEST_F(DocumentEditTest, GroupUndoesAsOneStepAndTheNextTypingIsSeparate)
{
    m_document.StartUndoGroup();
    Type(0, 0, "x");
    Type(0, 2, "y");
    m_document.Delete(0, 1);
    m_document.EndUndoGroup();
    // Typed after the group has closed, so the first undo removes only the "z" and the second
    // takes back all three grouped edits on their three lines.
    Type(0, 1, "z");
    EXPECT_EQ(UndoStep(), "xhello world\necond line\nythird");
    EXPECT_EQ(UndoStep(), m_original);
}

TEST_F(DocumentEditTest, JoinAndSplitTellListenersAndUndoRestoresTheLines)
{
    RecordingListener listener;
    AddLineListener(&listener);
    AddLineListener(&listener);  // once only

    m_document.Delete(11, 0);  // at the end of a line: joins the next one
    EXPECT_EQ(m_document.GetLine(0), "hello worldsecond line");
    EXPECT_EQ(UndoStep(), m_original);
    // Undoing the join splits the line again, and listeners hear of that as an insertion. One
    // entry for each event also shows that the second registration had no effect.
    EXPECT_EQ(listener.m_calls, (std::vector<std::string>{"joined 0", "inserted 0"}));

    const int recordsBefore = m_document.m_undoRecords.Size();
    m_document.Delete(5, 2);  // the end of the last line: nothing
    EXPECT_EQ(AllText(m_document), m_original);
    EXPECT_EQ(m_document.m_undoRecords.Size(), recordsBefore);
    // The listener is a local variable, so its pointer must leave the global list before the test
    // returns; a later edit would otherwise call a dead object.
    g_lineListeners.Empty();
}

TEST_F(DocumentEditTest, RedoOfEnterPutsTheCursorAtTheStartOfTheNewLine)
{
    m_document.Insert(5, 0, '\r');
    int x, y;
    ASSERT_TRUE(m_document.Undo(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 0));
    ASSERT_TRUE(m_document.Redo(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 1));
    EXPECT_EQ(m_document.GetLine(1), " world");
}

TEST_F(DocumentEditTest, ModifiedStateAcrossSaveUndoAndEditsPastTheSavePoint)
{
    int x, y;
    Type(0, 0, "a");
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_TRUE(m_document.Save());
    EXPECT_FALSE(m_document.IsModified());
    // The save point lies after the "a", so stepping back from it counts as modified and stepping
    // forward onto it does not.
    m_document.Undo(&x, &y);
    EXPECT_TRUE(m_document.IsModified());
    m_document.Redo(&x, &y);
    EXPECT_FALSE(m_document.IsModified());

    m_document.Undo(&x, &y);
    Type(3, 1, "b");  // the saved state is gone with the redo list
    while (m_document.Undo(&x, &y)) {
    }
    // Undoing everything gives the text as first loaded, but the file now holds the saved "a", so
    // the document still differs from the disk.
    EXPECT_TRUE(m_document.IsModified());
    while (m_document.Redo(&x, &y)) {
    }
    EXPECT_TRUE(m_document.IsModified());
    ASSERT_TRUE(m_document.Save());
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(DocumentEditTest, LineEndingChangeIsOneUndoableStep)
{
    ASSERT_EQ(m_document.m_lineEnding, Document::Unix);
    m_document.SetLineEnding(Document::Unix);
    // Choosing the style already in use must not add a record, or the user would meet an undo step
    // that does nothing.
    EXPECT_EQ(m_document.m_undoRecords.Size(), 0);
    m_document.SetLineEnding(Document::Dos);
    EXPECT_TRUE(m_document.IsModified());
    int x = -7, y = -7;
    ASSERT_TRUE(m_document.Undo(&x, &y));
    EXPECT_EQ(m_document.m_lineEnding, Document::Unix);
    EXPECT_EQ(x, -7);  // a style change leaves the cursor alone
}

TEST_F(DocumentEditTest, WholeDocumentConversionsUndoAsOneStep)
{
    Document document;
    ASSERT_TRUE(LoadText(document, "\tx\t\nkeep  \t\n  \nab\tc"));
    // Tabs fill up to the next multiple of 4: after "x" at column 4 the second tab covers columns
    // 5 to 7, so it becomes 3 spaces.
    document.ConvertTabsToSpaces(4);
    EXPECT_EQ(Lines(document), (std::vector<std::string>{"    x   ", "keep    ", "  ", "ab  c"}));
    document.RemoveTrailingSpace();
    EXPECT_EQ(Lines(document), (std::vector<std::string>{"    x", "keep", "", "ab  c"}));
    int x, y;
    // Two undos suffice, one for each conversion, although each conversion changed several lines.
    document.Undo(&x, &y);
    document.Undo(&x, &y);
    EXPECT_EQ(Lines(document), (std::vector<std::string>{"\tx\t", "keep  \t", "  ", "ab\tc"}));
    EXPECT_FALSE(document.m_inUndoGroup);
}

TEST_F(DocumentEditTest, TypingBesideALineBreakJustTypedUndoesCleanly)
{
    m_document.Insert(5, 0, '\r');
    m_document.Insert(6, 0, 'x');  // past the end of the shortened line: a new step
    EXPECT_EQ(m_document.GetLine(0), "hello x");
    EXPECT_EQ(UndoStep(), "hello\n world\nsecond line\nthird");
    EXPECT_EQ(UndoStep(), m_original);
}

TEST_F(DocumentEditTest, ReplaceInLineIsOneStepThatUndoesAndRedoesExactly)
{
    // A longer, a shorter and an empty text, the last at the line's end.
    m_document.StartUndoGroup();
    EXPECT_TRUE(m_document.ReplaceInLine(0, 0, 5, "goodbye"));
    EXPECT_TRUE(m_document.ReplaceInLine(0, 1, 6, "2nd"));
    EXPECT_TRUE(m_document.ReplaceInLine(4, 2, 1, ""));
    m_document.EndUndoGroup();
    const std::string grouped = "goodbye world\n2nd line\nthir";
    EXPECT_EQ(AllText(m_document), grouped);

    // Outside a group each replacement is a step of its own, even beside typing.
    EXPECT_TRUE(m_document.ReplaceInLine(8, 0, 5, "all"));
    // Column 11 is right behind the "all" just put in, yet the typing must not merge with the
    // replacement.
    Type(11, 0, "!");
    EXPECT_EQ(UndoStep(), "goodbye all\n2nd line\nthir");
    EXPECT_EQ(UndoStep(), grouped);
    int x = -1, y = -1;
    EXPECT_EQ(UndoStep(), m_original);
    EXPECT_FALSE(m_document.IsModified());
    ASSERT_TRUE(m_document.Redo(&x, &y));
    EXPECT_EQ(AllText(m_document), grouped);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(4, 2));

    // A range beyond the line or a text with a line break changes nothing.
    const int records = m_document.m_undoRecords.Size();
    EXPECT_FALSE(m_document.ReplaceInLine(10, 0, 4, "x"));
    EXPECT_FALSE(m_document.ReplaceInLine(0, 3, 0, "x"));
    EXPECT_FALSE(m_document.ReplaceInLine(0, 0, 1, "a\nb"));
    EXPECT_EQ(AllText(m_document), grouped);
    EXPECT_EQ(m_document.m_undoRecords.Size(), records);
}
