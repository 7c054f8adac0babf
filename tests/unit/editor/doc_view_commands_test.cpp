/*
 * Tests for a document view's commands, run on 1000 numbered lines. Send and Ask hand a command
 * straight to the view, which passes those it does not handle itself to its document; a null
 * answer means that neither took it. Scroll commands set a target that m_vScroll and m_hScroll
 * approach frame by frame, so tests call Settle or Step before they compare. Where a key's
 * modifiers matter, the command goes through g_commandSender instead. A test that gives the sender
 * a local widget directory takes it back before that object goes.
 */
#include "unit/editor/doc_view_fixture.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/keyboard_shortcut.h"
#include "config/prefs_manager.h"
#include "config/setting.h"
#include "gui/icon_button.h"
#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "platform/message_dialog.h"
#include "unit/gui/controls_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Position = std::pair<int, int>;  // (index, line)

// The text ends in a newline, so the document gets an empty line after the last numbered one: a
// count of 1000 gives 1001 lines.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

// Starts with the long text loaded. The dialog answers and the silenced flag outlive a test, so
// both are reset at the end to keep one test from affecting the next.
class DocViewCommandsTest : public DocViewFixture
{
protected:
    DocViewCommandsTest() { Load(NumberedLines(1000)); }
    ~DocViewCommandsTest() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // The view's answer, which the test does not keep.
    bool Send(const char* command, const char* arguments = "")
    {
        OwnedCommandResult result(m_view->HandleCommand("Test", command, arguments));
        return result != nullptr;
    }
    // Gives an empty string both for a null answer and for g_nothing; Send tells the two apart.
    std::string Ask(const char* command)
    {
        OwnedCommandResult result(m_view->HandleCommand("Test", command, ""));
        return result && result.get() != g_nothing ? std::string(result.get()) : std::string();
    }
    // Frames until the scrolling has come to rest.
    void Settle()
    {
        // This first frame lets the view take in a cursor moved directly in the document. While
        // position and target still agree, the loop alone would run no frame.
        Step(0.05);
        // The vertical position has to meet its target exactly, the horizontal one to within 0.1.
        // The bound of 200 frames, 10 seconds of view time, ends the loop if they do not meet.
        for (int i = 0; i < 200 && (m_view->m_vScroll != m_view->m_vScrollTarget ||
                                    std::abs(m_view->m_hScroll - m_view->m_hScrollTarget) > 0.1);
             ++i) {
            Step(0.05);
        }
    }
    Position Cursor() { return {Doc().m_cursorX, Doc().m_cursorY}; }
    int LineHeight() const { return m_view->m_lineHeight; }
};

}  // namespace

TEST_F(DocViewCommandsTest, DisplaySettingsAreStoredWithinTheirRange)
{
    // DisplayTabs holds 0 to 2 and DisplayTrailingSpace 0 or 1. A number outside, on either side,
    // is stored as 1, so 7 does not become 2.
    const struct {
        const char* command;
        const char* argument;
        int stored;
    } rows[] = {
        {"DisplayTabs", "7", 1},     {"DisplayTabs", "-1", 1},
        {"DisplayTabs", "2", 2},     {"displaytabs", "0", 0},
        {"DisplayTabs", "", 0},      {"DisplayTrailingSpace", "5", 1},
        {"DisplayTrailingSpace", "0", 0}, {"DisplayTrailingSpace", "-3", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " " + row.argument);
        EXPECT_TRUE(Send(row.command, row.argument));
        EXPECT_EQ(m_prefs->GetInt(row.command), row.stored);
    }
}

TEST_F(DocViewCommandsTest, OtherCommandsGoToTheDocumentAndTheirAnswerComesBack)
{
    EXPECT_TRUE(Send("cursorright"));
    EXPECT_EQ(Cursor(), Position(1, 0));
    EXPECT_TRUE(Send("CursorDown", nullptr));
    EXPECT_EQ(Ask("GetCursorY"), "1");
    EXPECT_FALSE(Send("NoSuchCommand"));
}

TEST_F(DocViewCommandsTest, ScrollCommandsMoveTheTargetWithinTheText)
{
    const int h = LineHeight();
    const double bottom = 1001.0 * h - 100;  // the last line may rise to 100 pixels below the top
    const struct {
        const char* what;
        double from;
        const char* command;
        const char* argument;
        double to;
    } rows[] = {
        {"three lines up", 20.0 * h, "VScrollLine", "-3", 17.0 * h},
        {"pixels down", 0, "VScroll", "45", 45},
        {"above the top", 2.0 * h, "VScrollLine", "-3", 0},
        {"below the end", bottom - 10, "VScroll", "500", bottom},
        {"left of the left edge", 0, "HScroll", "-30", 0},
        {"no number", 40, "VScroll", "x", 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const bool horizontal = std::string(row.command) == "HScroll";
        double& target = horizontal ? m_view->m_hScrollTarget : m_view->m_vScrollTarget;
        target = row.from;
        Settle();
        EXPECT_TRUE(Send(row.command, row.argument));
        Settle();
        EXPECT_DOUBLE_EQ(target, row.to);
        EXPECT_DOUBLE_EQ(horizontal ? m_view->m_hScroll : m_view->m_vScroll, row.to);
    }
}

TEST_F(DocViewCommandsTest, ScrollingAnimatesUnlessTheRateIsBelowAThirtieth)
{
    // One thirtieth is about 0.033, so 0.03 falls just below it and the first frame arrives at
    // once.
    const struct {
        float rate;
        double frame;
        bool immediate;
    } rows[] = {
        {0.03f, 0.05, true},
        {1.0f, 0.05, false},
        // A fast rate on a slow frame moves all the way, never past the target.
        {10.0f, 0.2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rate);
        Setting* rate = m_prefs->m_settings.GetData("ScrollRate", nullptr);
        rate->FromString(std::to_string(row.rate).c_str());
        // Back to the corner first, since the row before ended at 600 and 300.
        m_view->m_vScrollTarget = 0;
        m_view->m_hScrollTarget = 0;
        Settle();
        Send("VScroll", "600");
        Send("HScroll", "300");
        Step(row.frame);
        if (row.immediate) {
            EXPECT_EQ(m_view->m_vScroll, 600);
            EXPECT_EQ(m_view->m_hScroll, 300);
            continue;
        }
        EXPECT_GT(m_view->m_vScroll, 0);
        // No later frame may pass the target. Horizontally there is a little slack, since that
        // position may come to rest near its target and not exactly on it.
        for (int i = 0; i < 100; ++i) {
            EXPECT_LE(m_view->m_vScroll, 600);
            EXPECT_LE(m_view->m_hScroll, 300.05);
            Step(row.frame);
        }
        EXPECT_EQ(m_view->m_vScroll, 600);
        EXPECT_NEAR(m_view->m_hScroll, 300, 0.1);
    }
}

TEST_F(DocViewCommandsTest, TheCursorIsKeptInViewWithEightColumnsBesideIt)
{
    Load(NumberedLines(1000) + std::string(300, 'x'));
    const int h = LineHeight();
    const int w = m_view->m_charWidth;
    const float visible = m_view->VisibleLines();

    for (int line : {500, 10, 700, 650, 1000, 0}) {
        SCOPED_TRACE(line);
        Doc().SetCursor(0, line, false);
        Settle();
        const double top = m_view->m_vScroll / h;
        // The line's top and bottom edges both have to be in view.
        EXPECT_GE(line, top);
        EXPECT_LE(line + 1, top + visible);
    }
    EXPECT_EQ(m_view->m_vScroll, 0);

    Doc().SetCursor(250, 1000, false);
    Settle();
    const int columns = m_view->VisibleColumns();
    // Moving right leaves the cursor eight columns short of the right edge: with 90 visible
    // columns the view would start at column 168. Moving left keeps eight columns before it, so
    // column 100 gives 92.
    EXPECT_EQ(m_view->m_hScrollTarget, (250 - columns + 8) * w);
    Doc().SetCursor(100, 1000, false);
    Settle();
    EXPECT_EQ(m_view->m_hScrollTarget, (100 - 8) * w);
}

TEST_F(DocViewCommandsTest, PageDownAndUpMoveCursorAndViewByAPage)
{
    const int page = static_cast<int>(m_view->VisibleLines());
    Doc().SetCursor(2, 100, false);
    Settle();
    const double before = m_view->m_vScrollTarget;

    Send("PageDown");
    EXPECT_EQ(Cursor(), Position(2, 100 + page));
    EXPECT_EQ(m_view->m_vScrollTarget, before + page * LineHeight());
    // The view follows the cursor in this frame, and that must not shift the target a second time.
    Step();
    EXPECT_EQ(m_view->m_vScrollTarget, before + page * LineHeight());

    // The selection starts where PageDown left the cursor and ends where PageUp takes it.
    Send("PageUp", "select=true");
    Step();
    EXPECT_EQ(Cursor(), Position(2, 100));
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartY, 100 + page);
}

// The Shift of the key that sent a cursor command decides the selection; one merely held while
// a command from elsewhere arrives does not.
TEST_F(DocViewCommandsTest, TheSendingKeysShiftSelectsWhileACursorCommandMovesTheCursor)
{
    RecordingDirectory directory;
    g_commandSender.SetWidgetDirectory(&directory);
    // The modifiers travel with the command while no key is held down, which separates the sending
    // key's Shift from the keyboard's.
    auto key = [](uint8_t modifiers, const char* command) {
        DeleteCommandResult(g_commandSender.SendKeyCommand(modifiers, "Keyboard shortcut",
                                                           "DocView", command, nullptr));
    };
    Doc().SetCursor(2, 3, false);
    Step();
    key(KeyModifier::Shift, "CursorRight");
    key(KeyModifier::Shift | KeyModifier::Ctrl, "CursorRight");
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartX, 2);
    EXPECT_EQ(Cursor(), Position(4, 3));
    // A later move extends the same selection.
    key(KeyModifier::Shift, "CursorDown");
    Step();
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartX, 2);
    EXPECT_EQ(Doc().m_selectionStartY, 3);
    EXPECT_EQ(Cursor(), Position(4, 4));

    // Shift held, but the command comes from elsewhere: the move ends the selection.
    HoldKey(KeyCode::Shift);
    Step();
    // Goes straight to the view and carries no modifiers, unlike key().
    Send("CursorLeft");
    EXPECT_FALSE(Doc().m_selecting);
    ReleaseKey(KeyCode::Shift);
    Step();
    EXPECT_FALSE(Doc().m_selecting);

    key(KeyModifier::Shift, "CursorLeft");
    // Column mode is set by hand, so that the plain move below has a selection and both flags to
    // clear.
    m_view->m_altColumnMode = true;
    Doc().m_columnMode = true;
    key(0, "CursorDown");
    EXPECT_FALSE(Doc().m_selecting);
    EXPECT_FALSE(Doc().m_columnMode);
    EXPECT_FALSE(m_view->m_altColumnMode);
    g_commandSender.SetWidgetDirectory(nullptr);
}

// Typing a capital letter holds Shift too; the letter typed must not become a selection that
// the next letter replaces.
TEST_F(DocViewCommandsTest, TypingWithShiftHeldSelectsNothing)
{
    Doc().SetCursor(0, 0, false);
    Step();
    HoldKey(KeyCode::Shift);
    // Had A become a selection, B would replace it and the line would read "Bline 0".
    for (const char* letter : {"A", "B"}) {
        Send("insert_text", letter);
        Step();
        EXPECT_FALSE(Doc().m_selecting);
    }
    ReleaseKey(KeyCode::Shift);
    EXPECT_EQ(std::string(Doc().GetLine(0)), "ABline 0");
}

// A selection made by a command that is not a cursor move (a found match, Select All) stays.
TEST_F(DocViewCommandsTest, ASelectionSetWithoutCursorCommandStaysWithoutShift)
{
    Doc().SetCursor(0, 5, false);
    Doc().SetCursor(4, 5, true);
    Step();
    Step();
    EXPECT_TRUE(Doc().m_selecting);
}

TEST_F(DocViewCommandsTest, TheCloseGadgetAsksTheDocumentManagerToClose)
{
    RecordingDirectory directory;
    g_commandSender.SetWidgetDirectory(&directory);
    RecordingOwner manager("DocViewManager");
    // The point is 12 pixels in from the text area's right edge and 12 below the view's top.
    const int x = m_view->m_left + m_view->m_gutterWidth + m_view->m_textAreaWidth - 20 + 8;
    const int y = m_view->m_top + 4 + 8;
    Click(x, y);
    g_commandSender.SetWidgetDirectory(nullptr);
    EXPECT_EQ(manager.m_received, std::vector<std::string>{"DocView:Close"});
    // The click must not reach the text as well, which would move the cursor.
    EXPECT_EQ(Cursor(), Position(0, 0));
}

TEST_F(DocViewCommandsTest, AContextMenuWithoutAMenuBarIsReported)
{
    // Queued before the click, so that an answer is ready when the box comes up. The view is the
    // whole widget tree here, so there is no menu bar to find.
    QueueMessageDialogAnswer(ResultNo);
    m_input->HandleMouseMove(ColumnX(2), LineY(2));
    m_input->HandleMouseButton(MouseButton::Right, true);
    Step();
    m_input->HandleMouseButton(MouseButton::Right, false);
    Step();
    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("Menu bar does not exist"), std::string::npos);
    EXPECT_EQ(m_view->m_contextMenuX, -1);
}
