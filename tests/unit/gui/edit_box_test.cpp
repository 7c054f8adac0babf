#include "gui/edit_box.h"

#include "command/command_result.h"
#include "gui/status_bar.h"
#include "platform/clipboard.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "lib/utf8.h"
#include "unit/gui/controls_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class EditBoxTest : public ControlsFixture
{
protected:
    EditBoxTest() { m_box = std::make_unique<EditBox>("EditBox", &m_owner); }

    char* Send(const char* command, const char* arguments = nullptr)
    {
        return m_box->HandleCommand("test", command, arguments);
    }

    // Characters as the key bindings hand them on, one "insert_text" each.
    void Type(const std::string& text)
    {
        for (char c : text) {
            const char argument[2] = {c, '\0'};
            Send("insert_text", argument);
        }
    }

    // Replaces the text by typing and presses return.
    void Enter(const std::string& text)
    {
        Send("selectAll");
        Type(text);
        Type("\r");
    }

    // One pass in which the owner updates its edit box.
    void UpdateFrame()
    {
        Frame();
        m_box->Update();
    }

    // The mouse x at which the box puts the cursor at `index` (the mouse picks the boundary
    // eight pixels to its right).
    int MouseXForIndex(int index) const
    {
        const int before = g_propFont.GetTextWidth(m_box->m_text.c_str(), index - 1);
        return m_box->m_left + 8 - m_box->m_scroll + before;
    }

    StatusBar m_status{nullptr};
    RecordingOwner m_owner{"CommandLine"};
    std::unique_ptr<EditBox> m_box;
};

}  // namespace

TEST_F(EditBoxTest, InsertingStopsAtTheLimitAndReportsTruncation)
{
    struct Row {
        const char* what;
        int startLength;
        const char* command;
        const char* argument;
        const char* inserted;
        bool reported;
        const char* clipboard = "0123456789";
    };
    // The limit never cuts a character: one that does not fit whole stays out.
    const Row rows[] = {
        {"typed into 4095", 4095, "insert_text", "x", "x", true},
        {"typed into 4096", 4096, "insert_text", "x", "", true},
        {"10 pasted into 4090", 4090, "paste", nullptr, "012345", true},
        {"10 pasted into 4000", 4000, "paste", nullptr, "0123456789", false},
        {"e-acute typed into 4094", 4094, "insert_text", "\xC3\xA9", "\xC3\xA9", true},
        {"e-acute typed into 4095", 4095, "insert_text", "\xC3\xA9", "", true},
        {"euro signs pasted into 4090", 4090, "paste", nullptr, "\xE2\x82\xAC\xE2\x82\xAC",
         true, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_clipboard.SetText(row.clipboard, static_cast<int>(strlen(row.clipboard)) + 1);
        const std::string start(static_cast<size_t>(row.startLength), '-');
        m_box->SetText(start.c_str());
        Send("cursorEnd");
        m_status.m_message[0] = '\0';
        m_status.m_isError = false;

        EXPECT_EQ(Send(row.command, row.argument), g_nothing);

        // Compared in pieces: a failure shows the end of the text, not 4096 dashes.
        const std::string& text = m_box->m_text;
        EXPECT_EQ(text.size(), start.size() + strlen(row.inserted));
        EXPECT_EQ(text.find_first_not_of('-'), row.inserted[0] ? start.size() : std::string::npos);
        EXPECT_EQ(text.substr(std::min(text.size(), start.size())), row.inserted);
        EXPECT_EQ(m_box->m_cursor, static_cast<int>(m_box->m_text.size()));
        EXPECT_EQ(m_box->m_anchor, m_box->m_cursor);
        EXPECT_EQ(std::string(m_status.m_message),
                  row.reported ? "Edit box truncated (Max 4096 chars" : "");
        EXPECT_EQ(m_status.m_isError, row.reported);
    }
}

TEST_F(EditBoxTest, CutTakesTheSelectionOrElseDeletesAtTheCursorLeavingTheClipboard)
{
    g_clipboard.SetText("kept", 5);
    m_box->SetText("abcdef");
    Send("cursorHome");
    Send("cursorRight");
    Send("cut");
    EXPECT_EQ(m_box->m_text, "acdef");
    EXPECT_EQ(m_box->m_cursor, 1);
    EXPECT_STREQ(g_clipboard.GetText(), "kept");

    Send("cursorRight", "select=true");
    Send("cursorRight", "select=true");
    Send("cut");
    EXPECT_EQ(m_box->m_text, "aef");
    EXPECT_EQ(m_box->m_cursor, 1);
    EXPECT_EQ(m_box->m_anchor, 1);
    EXPECT_STREQ(g_clipboard.GetText(), "cd");
}

TEST_F(EditBoxTest, ReturnSendsEditBoxReturnToTheOwnerAndKeepsTheTextInTheHistory)
{
    Type("ls -l");
    Type("\r");

    EXPECT_EQ(m_owner.m_received, std::vector<std::string>{"EditBox:EditBoxReturn"});
    EXPECT_EQ(m_box->m_text, "ls -l");
    EXPECT_EQ(m_box->m_history, std::vector<std::string>{"ls -l"});
    EXPECT_STREQ(m_history->GetString("CommandLineEditBox0", nullptr), "ls -l");
}

TEST_F(EditBoxTest, HistoryKeepsTheLastTenDistinctEntriesAcrossARestart)
{
    Enter("first");
    Enter("first");
    EXPECT_EQ(m_box->m_history, std::vector<std::string>{"first"});

    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) {
        expected.push_back("entry" + std::to_string(i));
        Enter(expected.back());
    }
    EXPECT_EQ(m_box->m_history, expected);

    RestartWidgetHistory();
    EditBox restarted("EditBox", &m_owner);
    EXPECT_EQ(restarted.m_history, expected);
    EXPECT_EQ(restarted.m_historyIndex, 9);
    EXPECT_EQ(restarted.m_text, "entry10");
    EXPECT_EQ(restarted.m_cursor, 7);
    EXPECT_EQ(restarted.m_anchor, 7);
}

TEST_F(EditBoxTest, HistoryPrevStoresTheUnsavedTextBeforeRecalling)
{
    Enter("alpha");
    Enter("beta");
    Send("selectAll");
    Type("gamma");

    Send("HistoryPrev");
    EXPECT_EQ(m_box->m_history, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(m_box->m_text, "beta");
    EXPECT_EQ(m_box->m_cursor, 4);
    EXPECT_EQ(m_box->m_anchor, 4);

    const struct {
        const char* command;
        const char* text;
    } steps[] = {{"HistoryPrev", "alpha"}, {"HistoryPrev", "alpha"}, {"HistoryNext", "beta"},
                 {"HistoryNext", "gamma"}, {"HistoryNext", "gamma"}};
    for (const auto& step : steps) {
        Send(step.command);
        EXPECT_EQ(m_box->m_text, step.text) << step.command;
    }
    EXPECT_EQ(m_box->m_history.size(), 3u);
}

TEST_F(EditBoxTest, SetTextSelectsAllOfItAndTypingReplacesIt)
{
    m_box->SetText("hello world");
    EXPECT_EQ(m_box->m_anchor, 0);
    EXPECT_EQ(m_box->m_cursor, 11);
    EXPECT_EQ(m_box->m_history, std::vector<std::string>{"hello world"});

    Type("x");
    EXPECT_EQ(m_box->m_text, "x");
}

TEST_F(EditBoxTest, CursorMoves)
{
    struct Row {
        int from;
        const char* command;
        const char* arguments;
        int cursor;
        int anchor;
    };
    // "foo bar": the word moves stop after "foo" and before "bar".
    const Row rows[] = {
        {7, "cursorwordleft", nullptr, 3, 3},
        {0, "cursorWordRight", nullptr, 4, 4},
        {7, "CURSORWORDLEFT", "select=true", 3, 7},
        {3, "cursorwordleft", nullptr, 0, 0},
        {4, "cursorwordright", nullptr, 7, 7},
        {2, "cursorwordright", nullptr, 3, 3},
        {3, "cursorLeft", nullptr, 2, 2},
        {0, "cursorLeft", nullptr, 0, 0},
        {7, "cursorRight", nullptr, 7, 7},
        {2, "cursorHome", "select=true", 0, 2},
        {2, "cursorEnd", nullptr, 7, 7},
    };
    m_box->SetText("foo bar");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " from " + std::to_string(row.from));
        Send("cursorHome");
        for (int i = 0; i < row.from; ++i) {
            Send("cursorRight");
        }
        EXPECT_EQ(Send(row.command, row.arguments), g_nothing);
        EXPECT_EQ(m_box->m_cursor, row.cursor);
        EXPECT_EQ(m_box->m_anchor, row.anchor);
    }
    EXPECT_EQ(Send("cursorSideways"), nullptr);
    EXPECT_EQ(m_box->m_text, "foo bar");
}

TEST_F(EditBoxTest, CommandsWithoutEffectAreStillAnswered)
{
    m_box->SetText("abc");
    for (const char* command : {"toggleHide", "frobnicate"}) {
        EXPECT_EQ(Send(command), g_nothing) << command;
    }
    // An "insert_text" with no character to type leaves the text alone.
    EXPECT_EQ(Send("insert_text"), g_nothing);
    EXPECT_EQ(Send("insert_text", ""), g_nothing);
    EXPECT_EQ(m_box->m_text, "abc");
    EXPECT_FALSE(m_box->IsHidden());
}

TEST_F(EditBoxTest, DoubleClickSelectsTheWordUnderTheMouse)
{
    struct Row {
        const char* text;
        int clickIndex;
        int anchor;
        int cursor;
    };
    const Row rows[] = {
        {"foo bar", 5, 4, 7},
        {"foo bar", 1, 0, 3},
        {"", 0, 0, 0},
        // A non-ASCII letter belongs to the word; a sign does not.
        {"caf\xC3\xA9 x", 2, 0, 5},
        {"\xC3\xA9t\xC3\xA9s x", 3, 0, 6},
        {"a\xE2\x82\xAC\xE2\x82\xAC" "b", 5, 1, 7},
    };
    m_box->SetRect(100, 100, 200, 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        m_box->SetText(row.text);
        const int x = row.clickIndex > 0 ? MouseXForIndex(row.clickIndex) : 101;
        PressLeft(x, 110);
        UpdateFrame();
        ReleaseLeft();
        UpdateFrame();
        PressLeft(x, 110);
        UpdateFrame();
        ASSERT_TRUE(m_input->m_lmbDoubleClicked);
        EXPECT_EQ(m_box->m_anchor, row.anchor);
        EXPECT_EQ(m_box->m_cursor, row.cursor);

        // While the button stays down the word stays selected.
        MoveMouse(101, 110);
        UpdateFrame();
        EXPECT_EQ(m_box->m_anchor, row.anchor);
        EXPECT_EQ(m_box->m_cursor, row.cursor);
        ReleaseLeft();
        UpdateFrame();
        Wait(1.0);
    }
}

TEST_F(EditBoxTest, DraggingSelectsFromThePressToTheMouseEvenOutsideTheBox)
{
    m_box->SetRect(100, 100, 200, 20);
    m_box->SetText("foo bar baz");
    PressLeft(MouseXForIndex(2), 110);
    UpdateFrame();
    EXPECT_EQ(m_box->m_anchor, 2);
    EXPECT_EQ(m_box->m_cursor, 2);

    MoveMouse(MouseXForIndex(6), 300);
    UpdateFrame();
    EXPECT_EQ(m_box->m_anchor, 2);
    EXPECT_EQ(m_box->m_cursor, 6);

    // Released, the drag ends: the mouse no longer moves the cursor.
    ReleaseLeft();
    UpdateFrame();
    MoveMouse(MouseXForIndex(9), 300);
    UpdateFrame();
    EXPECT_EQ(m_box->m_cursor, 6);
}

TEST_F(EditBoxTest, CursorBlinksOnceASecondAndShowsAtOnceAfterTyping)
{
    m_gui->m_focus = &m_owner;
    m_box->SetText("abc");
    Send("cursorEnd");
    UpdateFrame();
    EXPECT_TRUE(m_box->m_cursorVisible);
    Wait(0.4);
    UpdateFrame();
    EXPECT_TRUE(m_box->m_cursorVisible);
    Wait(0.2);
    UpdateFrame();
    EXPECT_FALSE(m_box->m_cursorVisible);

    // A typed character restarts the blink hidden and saves the text being typed.
    Type("d");
    TypeText("d");
    UpdateFrame();
    EXPECT_FALSE(m_box->m_cursorVisible);
    EXPECT_STREQ(m_history->GetString("CommandLineEditBox", nullptr), "abcd");
    UpdateFrame();
    EXPECT_TRUE(m_box->m_cursorVisible);

    // Without the focus on its owner the box does not blink.
    m_gui->m_focus = nullptr;
    Wait(0.6);
    UpdateFrame();
    EXPECT_TRUE(m_box->m_cursorVisible);
}

TEST_F(EditBoxTest, DrawShowsSelectionAndCursorOnlyWithTheFocus)
{
    constexpr Colour kPaper{1, 2, 3, 255};
    const int left = 100;
    const int top = 100;
    const int lineHeight = g_propFont.m_charHeight;
    m_box->SetRect(left, top, 200, 20);
    m_box->SetText("foo bar");
    m_box->m_cursorVisible = true;
    const int cursorX = left + 3 + g_propFont.GetTextWidth("foo bar", 7);

    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "unfocused");
        m_gui->m_focus = focused ? &m_owner : nullptr;
        ClearScreen(kPaper);
        m_box->Draw(true);

        const uint32_t paper = PixelValue(kPaper);
        const uint32_t cursor = focused ? Value(GuiColour::TextNormal) : paper;
        const uint32_t selection = focused ? Value(GuiColour::SelectionBlock) : paper;
        // The cursor bar: two columns, a line high, from two pixels below the top.
        EXPECT_EQ(Pixel(cursorX, top + 2), cursor);
        EXPECT_EQ(Pixel(cursorX + 1, top + 1 + lineHeight), cursor);
        EXPECT_EQ(Pixel(cursorX + 2, top + 2), paper);
        EXPECT_EQ(Pixel(cursorX, top + 2 + lineHeight), paper);
        // The selection: from three pixels in, three pixels below the top, a line high less one.
        EXPECT_EQ(Pixel(left + 3, top + 3), selection);
        EXPECT_EQ(Pixel(left + 3, top + 1 + lineHeight), selection);
        EXPECT_EQ(Pixel(left + 2, top + 3), paper);
        EXPECT_EQ(Pixel(left + 3, top + 2 + lineHeight), paper);
        // The edge: the left column and the bottom row.
        const uint32_t edge = Value(focused ? GuiColour::FrameInverse : GuiColour::FrameContrast2);
        EXPECT_EQ(Pixel(left, top + 1), edge);
        EXPECT_EQ(Pixel(left + 199, top + 19), edge);
        EXPECT_EQ(Pixel(left + 200, top + 19), paper);
    }
}

TEST_F(EditBoxTest, DrawScrollsToKeepTheCursorFortyPixelsFromTheEnds)
{
    m_gui->m_focus = &m_owner;
    m_box->SetRect(100, 100, 200, 20);
    m_box->SetText(std::string(100, 'm').c_str());
    m_box->m_cursorVisible = true;
    m_box->Draw(true);
    // The cursor ends up 40 pixels from the right end, and home scrolls back to the start.
    const int textWidth = g_propFont.GetTextWidth(m_box->m_text.c_str(), 100);
    EXPECT_EQ(100 - m_box->m_scroll + 3 + textWidth, 100 + 200 - 40);

    Send("cursorHome");
    m_box->m_cursorVisible = true;
    m_box->Draw(true);
    EXPECT_EQ(m_box->m_scroll, 0);
}

// Every move, deletion and click keeps the cursor and the anchor on character boundaries, and
// word moves take a non-ASCII letter as part of a word.
TEST_F(EditBoxTest, CursorNeverStopsInsideACharacter)
{
    // a, e-acute, euro, a four-byte emoji, space, x with a combining tilde, a byte that is not
    // UTF-8, CJK.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 x\xCC\x83\xFF\xE4\xB8\xAD";
    std::vector<int> boundaries;
    for (int i = 0; i < static_cast<int>(text.size()); i = NextCharIndex(text, i)) {
        boundaries.push_back(i);
    }
    boundaries.push_back(static_cast<int>(text.size()));
    const auto isBoundary = [&](int index) {
        return std::find(boundaries.begin(), boundaries.end(), index) != boundaries.end();
    };

    for (const char* command : {"cursorLeft", "cursorRight", "cursorWordLeft", "cursorWordRight",
                                "cursorHome", "cursorEnd", "delete", "cut", "backspace"}) {
        for (const int from : boundaries) {
            for (const char* select : {"select=false", "select=true"}) {
                SCOPED_TRACE(std::string(command) + " from " + std::to_string(from) + " " + select);
                m_box->SetText(text.c_str());
                Send("cursorHome");
                while (m_box->m_cursor < from) {
                    Send("cursorRight", select);
                }
                if (std::string(command) == "backspace") {
                    Type("\b");
                } else {
                    Send(command, select);
                }
                EXPECT_TRUE(isBoundary(m_box->m_cursor)) << m_box->m_cursor;
                EXPECT_TRUE(isBoundary(m_box->m_anchor)) << m_box->m_anchor;
                // Only whole characters go: what is left is the text's own characters.
                std::string left = m_box->m_text;
                left.erase(std::remove(left.begin(), left.end(), '\xFF'), left.end());
                EXPECT_TRUE(IsValidUtf8(left));
            }
        }
    }

    // A click anywhere over the text puts the cursor on a boundary.
    m_box->SetRect(100, 100, 400, 20);
    m_box->SetText(text.c_str());
    const int width = g_propFont.GetTextWidth(text.c_str(), static_cast<int>(text.size()));
    for (int x = 100; x <= 100 + width + 10; ++x) {
        PressLeft(x, 110);
        UpdateFrame();
        ReleaseLeft();
        UpdateFrame();
        Wait(1.0);
        ASSERT_TRUE(isBoundary(m_box->m_cursor)) << "x " << x << ": " << m_box->m_cursor;
    }
}

TEST_F(EditBoxTest, WordMovesTakeNonAsciiLettersAsPartOfAWord)
{
    struct Row {
        const char* text;
        const char* command;
        int from;
        int to;
    };
    const Row rows[] = {
        {"caf\xC3\xA9 bar", "cursorWordRight", 0, 6},
        {"bar caf\xC3\xA9", "cursorWordLeft", 9, 3},
        {"ab\xD0\xB6\xD0\xB2 x", "cursorWordRight", 0, 7},
        {"x \xD0\xB6" "ab", "cursorWordLeft", 6, 1},
        // Signs and punctuation beyond ASCII are not letters; the move right passes the first
        // character of the next run, as it does in ASCII.
        {"ab\xE2\x82\xAC\xE2\x80\x94" "cd", "cursorWordLeft", 10, 8},
        {"ab\xE2\x82\xAC\xE2\x80\x94" "cd", "cursorWordRight", 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " " + row.command + " from " +
                     std::to_string(row.from));
        m_box->SetText(row.text);
        m_box->m_cursor = row.from;
        m_box->m_anchor = row.from;
        Send(row.command);
        EXPECT_EQ(m_box->m_cursor, row.to);
    }
}
