/*
 * Drives the command history with ordinary commands and checks what they leave behind: entries in
 * its ring, pixels in its list, a scroll target, and the steps a recorded macro sends again to the
 * document. Commands aimed at the history itself, such as recording toggles and scrolls, are
 * logged as well, so expected slots and counts include them. Pixel checks need a rendered frame
 * first, and playback checks clear the document's received list just before PlayMacro so that only
 * replayed steps are compared. ShownArguments is tested at the end without a layout.
 */
#include "gui/command_history.h"

#include "platform/font.h"

#include "unit/gui/main_layout_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct LoggedCommand {
    const char* sender;
    const char* object;
    const char* command;
    const char* arguments;  // null for none
};

// A registered receiver standing for a script bound to a key: each run sends its argument to
// the command history, then notes the argument as run.
class ScriptReceiver : public CommandReceiver
{
public:
    ScriptReceiver()
        : CommandReceiver("Script")
    {
        g_commandSender.RegisterReceiver(this);
    }
    // The command sender is global and outlives a receiver local to a test, so the registration
    // has to end with the object.
    ~ScriptReceiver() override { g_commandSender.UnregisterReceiver(this); }

    char* HandleCommand(const char*, const char*, const char* arguments) override
    {
        // The send comes before the argument is noted on purpose: it may start a new recording,
        // which empties the macro that is being played. Reading the argument afterwards shows that
        // it is still valid then.
        SendCommandAndDiscard("Script", "CommandHistory", arguments, nullptr);
        // Builds a std::string from the pointer, so this receiver must be sent an argument; null
        // is not allowed here.
        m_ran.emplace_back(arguments);
        return g_nothing;
    }

    std::vector<std::string> m_ran;
};

class CommandHistoryTest : public MainLayoutFixture
{
protected:
    // The slot is a position in the ring, not an age or a row: after 1025 commands slot 0 holds
    // the newest entry and slot 1 the oldest.
    void ExpectLogged(int slot, const LoggedCommand& expected)
    {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_STREQ(m_commands->SenderAt(slot), expected.sender);
        EXPECT_STREQ(m_commands->ObjectAt(slot), expected.object);
        EXPECT_STREQ(m_commands->CommandAt(slot), expected.command);
        // EXPECT_STREQ takes null as equal only to null, so an entry logged with an empty string
        // would not pass for one without arguments.
        EXPECT_STREQ(m_commands->ArgumentsAt(slot), expected.arguments);
    }

    void LoadSettings(const char* text)
    {
        const std::string path = m_folder.Path() + "/local_settings.txt";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // Load reads a complete file.
        std::ofstream(path) << text;
        m_prefs->Load(path.c_str());
    }

    // Whether anything but the background was drawn in a column of a row of the list, the
    // view being scrolled to the top.
    bool Inked(int column, int row) const
    {
        const CommandHistory& list = *m_commands;
        const int lineHeight = g_propFont.m_charHeight;
        // The list has another background colour while it has the focus; comparing with the wrong
        // one would make blank cells count as inked.
        const uint32_t background = Value(m_gui->m_focus == &list ? GuiColour::FocusedBackground
                                                                  : GuiColour::Background);
        // Assumes columns 150 pixels apart, which holds only for short names. Column 3, for
        // example, is sampled from 452 to 551 pixels right of the list's left edge.
        const int left = list.m_left + column * 150 + 2;
        const int top = list.m_top + row * lineHeight + 1;
        for (int y = top; y < top + lineHeight - 2; ++y) {
            for (int x = left; x < left + 100; ++x) {
                if (Pixel(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    }

    // Sets the target along with the position: were only the position reset, the Step would ease
    // the view back towards the old target before drawing.
    void RenderFromTheTop()
    {
        m_commands->m_scroll = 0.0;
        m_commands->m_scrollTarget = 0.0;
        Step(0.3, true);
    }
};

TEST_F(CommandHistoryTest, RingKeepsTheLast1024AndDrawsTheOldestFirstOnceFull)
{
    ASSERT_EQ(m_commands->Count(), 0);
    // Over 256 distinct sender names: the tables are not limited to byte indexes.
    for (int i = 1; i <= 1024; ++i) {
        const std::string sender = "S" + std::to_string(i);
        // Only the second command gets arguments. It becomes the oldest entry once the 1025th has
        // overwritten the first, so ink in the arguments column gives away the row it is drawn on.
        Send(sender.c_str(), "DocView", "Step", i == 2 ? "marked" : nullptr);
    }
    EXPECT_EQ(m_commands->Count(), 1024);
    // The 1024th entry went into slot 1023, so the next slot wraps round to 0 while the count
    // stays at the ring's size.
    EXPECT_EQ(m_commands->NextSlot(), 0);
    ExpectLogged(1023, {"S1024", "DocView", "Step", nullptr});

    Send("Late", "DocView", "Final", "n=1025");
    EXPECT_EQ(m_commands->Count(), 1024);
    EXPECT_EQ(m_commands->NextSlot(), 1);
    ExpectLogged(0, {"Late", "DocView", "Final", "n=1025"});
    ExpectLogged(1, {"S2", "DocView", "Step", "marked"});

    // Row 0 shows the oldest entry (slot 1, the only one left with arguments); the newest,
    // in slot 0, is on the last row.
    RenderFromTheTop();
    EXPECT_TRUE(Inked(0, 0));
    EXPECT_TRUE(Inked(3, 0));
    EXPECT_TRUE(Inked(0, 1));
    // Row 1 is S3 from slot 2, which has no arguments. Ink here would mean that the rows do not
    // start at the oldest entry.
    EXPECT_FALSE(Inked(3, 1));
}

TEST_F(CommandHistoryTest, RowsShowSenderObjectCommandAndOnlyGivenArguments)
{
    Send("Keyboard", "DocView", "insert_text", "abc");
    Send("Menu", "DocView", "Save");
    RenderFromTheTop();
    struct RowCase {
        int row;
        bool arguments;
    };
    for (const RowCase item : {RowCase{0, true}, RowCase{1, false}}) {
        SCOPED_TRACE(item.row);
        EXPECT_TRUE(Inked(0, item.row));
        EXPECT_TRUE(Inked(1, item.row));
        EXPECT_TRUE(Inked(2, item.row));
        EXPECT_EQ(Inked(3, item.row), item.arguments);
    }
    // Two commands make two rows, so the third row is still plain background.
    EXPECT_FALSE(Inked(0, 2));
}

// A name wider than its column does not run into the next one: there is always a blank gap
// before a column, while short names keep the columns 150 pixels apart.
TEST_F(CommandHistoryTest, LongNamesNeverRunIntoTheNextColumn)
{
    Send("Menu", "DocView", "Save");
    RenderFromTheTop();
    // Short names first, to fix the normal column positions before wider names arrive.
    EXPECT_EQ(m_commands->ColumnLeft(1), 150);
    EXPECT_EQ(m_commands->ColumnLeft(2), 300);
    EXPECT_EQ(m_commands->ColumnLeft(3), 450);

    RecordingWidget* receiver = Adopt<RecordingWidget>("FindInFilesResultsReceiver", m_gui.get());
    // Only delivered commands are logged, so the long object name needs a registered receiver
    // before it can appear in the list.
    g_commandSender.RegisterReceiver(receiver);
    Send("KeyboardShortcutManager", "DocView", "CursorWordRight", "select=true");
    Send("user_startup.py:reformat_everything", "FindInFilesResultsReceiver",
         "ReplaceAllInFilesUnderTheFolder", "folder=/home/me");
    g_commandSender.UnregisterReceiver(receiver);
    RenderFromTheTop();

    const uint32_t background = Value(m_gui->m_focus == m_commands ? GuiColour::FocusedBackground
                                                                   : GuiColour::Background);
    const int lineHeight = g_propFont.m_charHeight;
    // The four pixels just left of a column must be background, from columnX - 4 to columnX - 1.
    // Column 0 has nothing before it, so the check starts at column 1.
    constexpr int kGap = 4;
    for (int row = 0; row < 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // Column positions are asked for again here, after the long names were logged, because
            // such names may push a column beyond its multiple of 150.
            const int columnX = m_commands->m_left + m_commands->ColumnLeft(column);
            const int top = m_commands->m_top + row * lineHeight;
            bool blank = true;
            for (int y = top + 1; y < top + lineHeight - 1; ++y) {
                for (int x = columnX - kGap; x < columnX; ++x) {
                    blank = blank && Pixel(x, y) == background;
                }
            }
            EXPECT_TRUE(blank) << "row " << row << ", before column " << column;
        }
    }
}

TEST_F(CommandHistoryTest, OnlyDeliveredCommandsAreLoggedUnderTheFirstSpellingSeen)
{
    // No receiver has this name, so the send comes back as "(null)" and leaves no entry.
    EXPECT_EQ(Send("Test", "Nobody", "Go"), "(null)");
    EXPECT_EQ(m_commands->Count(), 0);

    Send("Keyboard", "DocView", "Insert_Text", "a");
    Send("KEYBOARD", "docview", "INSERT_TEXT", "b");
    // Senders and objects share one table of names, command words have their own.
    Send("docVIEW", "DOCVIEW", "Keyboard");
    ExpectLogged(0, {"Keyboard", "DocView", "Insert_Text", "a"});
    ExpectLogged(1, {"Keyboard", "DocView", "Insert_Text", "b"});
    // The sender was sent as docVIEW but shows as DocView, the spelling that the first command
    // brought in as an object.
    ExpectLogged(2, {"DocView", "DocView", "Keyboard", nullptr});
    EXPECT_EQ(m_commands->Count(), 3);
}

TEST_F(CommandHistoryTest, MacroReplaysItsStepsWithTheirSendersInsideOneUndoGroup)
{
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    EXPECT_TRUE(m_commands->IsRecording());
    Send("Keyboard", "CurrentDoc", "insert_text", "a");
    Send("Script", "CurrentDoc", "insert_text", "b c");
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    EXPECT_FALSE(m_commands->IsRecording());
    // Two toggles and two insertions were sent, yet the length is 2: the toggles that bracket a
    // recording are not steps of it.
    EXPECT_EQ(m_commands->MacroLength(), 2);

    // The macro keeps its own copies: the ring being overwritten whole takes nothing from it.
    for (int i = 0; i < CommandHistory::kRingSize; ++i) {
        Send("Test", "DocView", "Filler", "x");
    }
    m_doc->m_received.clear();
    // Four commands and 1024 fillers have been logged, 1028 in all, so this slot is 1028 - 1024 =
    // 4. The five entries checked below lie in slots 4 to 8, and slot + i needs no wrapping.
    const int slot = m_commands->NextSlot();

    // Receiver names match whatever their case, and the ring still logs this one as
    // CommandHistory, the spelling seen first.
    EXPECT_EQ(Send("Menu", "commandhistory", "PlayMacro"), "nothing");
    const std::vector<std::string> delivered = {
        "CommandHistory:StartUndoGroup:",
        "Keyboard:insert_text:a",
        "Script:insert_text:b c",
        "CommandHistory:EndUndoGroup:",
    };
    EXPECT_EQ(m_doc->m_received, delivered);
    EXPECT_EQ(m_commands->MacroLength(), 2);

    // Playback goes through the router, so the ring logs it after the command that asked.
    const LoggedCommand logged[] = {
        {"Menu", "CommandHistory", "PlayMacro", nullptr},
        {"CommandHistory", "CurrentDoc", "StartUndoGroup", nullptr},
        {"Keyboard", "CurrentDoc", "insert_text", "a"},
        {"Script", "CurrentDoc", "insert_text", "b c"},
        {"CommandHistory", "CurrentDoc", "EndUndoGroup", nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        ExpectLogged(slot + i, logged[i]);
    }

    // A new recording replaces the macro.
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    // Starting a recording empties the old macro at once, before a first step arrives.
    EXPECT_EQ(m_commands->MacroLength(), 0);
    Send("Keyboard", "CurrentDoc", "Delete");
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    m_doc->m_received.clear();
    Send("Menu", "CommandHistory", "PlayMacro");
    EXPECT_EQ(m_doc->m_received, (std::vector<std::string>{"CommandHistory:StartUndoGroup:",
                                                          "Keyboard:Delete:",
                                                          "CommandHistory:EndUndoGroup:"}));
}

// Alt+E, U chooses Edit > Undo: the menu bar's commands, then the item's own command.
TEST_F(CommandHistoryTest, MenuNavigationIsLoggedButOnlyTheChosenCommandIsRecorded)
{
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    Send("KeyboardShortcutManager", "MenuBar", "Edit");
    Send("KeyboardShortcutManager", "MenuBar", "insert_text", "u");
    Send("MenuItem", "CurrentDoc", "Undo");
    Send("KeyboardShortcutManager", "MenuBar", "Tools");
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    // Of the commands sent between the toggles only Undo counts; those addressed to MenuBar are
    // left out of the macro.
    EXPECT_EQ(m_commands->MacroLength(), 1);
    // The closing toggle is logged too and holds the newest slot, so the command before it is two
    // behind the next free slot.
    ExpectLogged(m_commands->NextSlot() - 2,
                 {"KeyboardShortcutManager", "MenuBar", "Tools", nullptr});
}

TEST_F(CommandHistoryTest, PlayMacroWithoutAFinishedMacroSendsNothingAtAll)
{
    const auto expectPlaySendsNothing = [this](const char* what) {
        SCOPED_TRACE(what);
        m_doc->m_received.clear();
        const int count = m_commands->Count();
        const int steps = m_commands->MacroLength();
        Send("Menu", "CommandHistory", "PlayMacro");
        // An empty list also rules out an undo group opened and closed around nothing.
        EXPECT_TRUE(m_doc->m_received.empty());
        EXPECT_EQ(m_commands->Count(), count + 1);  // the request itself, nothing after it
        EXPECT_EQ(m_commands->MacroLength(), steps);
    };

    expectPlaySendsNothing("before any recording");

    Send("Test", "CommandHistory", "ToggleMacroRecording");
    Send("Keyboard", "CurrentDoc", "insert_text", "a");
    expectPlaySendsNothing("while recording");
    // The PlayMacro sent while recording was neither obeyed nor recorded as a step.
    EXPECT_EQ(m_commands->MacroLength(), 1);

    // The first toggle ends the recording of one step, the second starts a new one and so drops
    // that step, and the third ends it with none.
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    Send("Test", "CommandHistory", "ToggleMacroRecording");
    expectPlaySendsNothing("after a recording of no steps");
}

TEST_F(CommandHistoryTest, StepThatStartsARecordingOrPlaysTheMacroIsPlayedOnceAndSafely)
{
    ScriptReceiver script;
    for (const char* nested : {"ToggleMacroRecording", "PlayMacro"}) {
        SCOPED_TRACE(nested);
        // While recording, the nested command stops the recording or is ignored.
        Send("Test", "CommandHistory", "ToggleMacroRecording");
        // The script sends the nested command while this step is being recorded.
        // ToggleMacroRecording ends the recording from inside the step; PlayMacro does nothing, so
        // the recording is still on and is ended below.
        Send("Keyboard", "Script", "run", nested);
        if (m_commands->IsRecording()) {
            Send("Test", "CommandHistory", "ToggleMacroRecording");
        }
        // The length is 1 in both rounds: the step that ran the script is kept, and the command
        // nested in it is not added as a second one.
        ASSERT_EQ(m_commands->MacroLength(), 1);
        m_doc->m_received.clear();
        script.m_ran.clear();

        // The step's arguments outlive a new recording started while the step runs.
        Send("Menu", "CommandHistory", "PlayMacro");
        // One run only: a PlayMacro sent from inside a playing step does not start the macro over
        // again.
        EXPECT_EQ(script.m_ran, std::vector<std::string>{nested});
        // The step goes to Script, so the document sees just the two ends of the undo group. The
        // group is closed even when the step has started a new recording.
        EXPECT_EQ(m_doc->m_received, (std::vector<std::string>{"CommandHistory:StartUndoGroup:",
                                                              "CommandHistory:EndUndoGroup:"}));
        // Playing the nested toggle leaves a recording on. It has to end here, or a following
        // round's first toggle would stop it instead of starting one.
        if (m_commands->IsRecording()) {
            Send("Test", "CommandHistory", "ToggleMacroRecording");
        }
    }
}

TEST_F(CommandHistoryTest, ToggleHideLeavesThePageAsItIs)
{
    // The command is answered, yet neither the list nor the output window is hidden by it.
    EXPECT_EQ(Send("Test", "CommandHistory", "toggleHide"), "nothing");
    EXPECT_FALSE(m_commands->IsHidden());
    EXPECT_FALSE(m_output->IsHidden());
}

TEST_F(CommandHistoryTest, ListFollowsItsNewestRowWhileGrowingAndStaysPutOnceFull)
{
    const int lineHeight = g_propFont.m_charHeight;
    const int viewHeight = m_commands->m_height;
    ASSERT_GT(viewHeight, 3 * lineHeight);
    for (int i = 0; i < CommandHistory::kRingSize; ++i) {
        Send("Test", "DocView", "Step");
        // The newest row ends inside the view, and the row after it would not.
        const double newestBottom =
            static_cast<double>(m_commands->Count() * lineHeight) - m_commands->m_scrollTarget;
        const bool followed = m_commands->Count() * lineHeight <= viewHeight
                                  ? m_commands->m_scrollTarget == 0.0
                                  : newestBottom <= static_cast<double>(viewHeight) &&
                                        newestBottom > static_cast<double>(viewHeight - lineHeight);
        if (!followed) {
            ADD_FAILURE() << "after " << m_commands->Count() << " commands the target is "
                          << m_commands->m_scrollTarget;
            // Stops at the first miss, since ADD_FAILURE lets the loop go on and could report
            // about a thousand more.
            break;
        }
    }

    // Once full, the rows move up under a still view: wherever its bottom edge lies, a whole
    // round of the ring leaves it there.
    for (const int bottomRow : {500, CommandHistory::kRingSize - 1}) {
        SCOPED_TRACE(bottomRow);
        // Puts the view's bottom edge in the middle of bottomRow. With rows of 16 and a view of
        // 100, row 500 gives 8000 + 8 - 100 = 7908, so the edge is at 8008, inside the row that
        // starts at 8000.
        const int wanted = bottomRow * lineHeight + lineHeight / 2 - viewHeight;
        // VScroll takes a distance from the present target, not a position, so the difference is
        // sent: negative for row 500, positive for the last row afterwards.
        const int amount = wanted - static_cast<int>(m_commands->m_scrollTarget);
        Send("VScrollBar", "CommandHistory", "VScroll", std::to_string(amount).c_str());
        ASSERT_EQ(m_commands->m_scrollTarget, static_cast<double>(wanted));
        for (int i = 0; i < CommandHistory::kRingSize; ++i) {
            Send("Test", "DocView", "Step");
        }
        EXPECT_EQ(m_commands->m_scrollTarget, static_cast<double>(wanted));
    }
}

TEST_F(CommandHistoryTest, ScrollEasesTowardsTheTargetUnlessTheRateIsZero)
{
    for (int i = 0; i < 100; ++i) {
        Send("Test", "DocView", "Step");
    }
    struct RateCase {
        const char* settings;  // null: the default rate
        bool jumps;
    };
    // The default rate comes first because loaded settings stay in force for the rest of the test.
    const RateCase cases[] = {{nullptr, false}, {"ScrollRate = 0\n", true}};
    for (const RateCase& item : cases) {
        SCOPED_TRACE(item.settings ? item.settings : "default rate");
        if (item.settings) {
            LoadSettings(item.settings);
        }
        // Lets the view reach its target, so that the easing measured below starts from rest.
        Step(0.3);
        Step(0.3);
        const double from = m_commands->m_scroll;
        EXPECT_EQ(from, m_commands->m_scrollTarget);

        Send("VScrollBar", "CommandHistory", "VScroll", "-300");
        const double target = m_commands->m_scrollTarget;
        // A loose bound: the scroll command is itself logged and adds a row, so the target need
        // not fall by exactly 300.
        EXPECT_LT(target, from - 200.0);
        // A step this short leaves an eased view strictly between its start and its target, while
        // a rate of zero has it there already.
        Step(0.01);
        if (item.jumps) {
            EXPECT_EQ(m_commands->m_scroll, target);
        } else {
            EXPECT_GT(m_commands->m_scroll, target + 1.0);
            EXPECT_LT(m_commands->m_scroll, from);
        }
    }
}

TEST_F(CommandHistoryTest, ListScrollsNoFurtherThanItsLast100PixelsAtTheTop)
{
    for (int i = 0; i < 20; ++i) {
        Send("Test", "DocView", "Step");
    }
    struct ScrollCase {
        const char* amount;
        bool toTheEnd;
    };
    for (const ScrollCase item : {ScrollCase{"100000", true}, ScrollCase{"-100000", false}}) {
        SCOPED_TRACE(item.amount);
        Send("VScrollBar", "CommandHistory", "VScroll", item.amount);  // logged too
        Step(0.3);
        // Computed after the send so that the scroll command's own row is counted. The first case
        // has 21 rows, which at a line height of 16 gives 336 - 100 = 236.
        const double end = m_commands->Count() * g_propFont.m_charHeight - 100.0;
        ASSERT_GT(end, 0.0);
        EXPECT_EQ(m_commands->m_scrollTarget, item.toTheEnd ? end : 0.0);
    }
}

TEST_F(CommandHistoryTest, CloseButtonHidesTheOutputWindowAndTheDocumentTakesTheFocus)
{
    ASSERT_EQ(m_gui->m_focus, m_commands);
    Step(0.3, true);  // the button is placed as it is drawn
    // Aims 8 pixels inside the button, whose corner is 35 pixels from the right edge and 4 below
    // the top.
    Click(m_commands->m_left + m_commands->m_width - 35 + 8, m_commands->m_top + 4 + 8);
    EXPECT_TRUE(m_output->IsHidden());
    EXPECT_EQ(m_gui->m_focus, m_doc);
}

}  // namespace

TEST(ShownArguments, KeysWithoutAPictureShowAsWords)
{
    // A key alone shows as its bare word, but inside longer text the word gets angle brackets, and
    // \r\n counts as two Enters. A control byte without a word shows as hex, and UTF-8 bytes pass
    // unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"\t", "Tab"},
        {"\r", "Enter"},
        {"\n", "Enter"},
        {"\x1B", "0x1B"},
        {"a", "a"},
        {"a\tb\r\n", "a<Tab>b<Enter><Enter>"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const auto& [arguments, shown] : cases) {
        EXPECT_EQ(ShownArguments(arguments), shown);
    }
}
