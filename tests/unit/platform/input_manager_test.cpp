/*
 * Feeds window messages by hand to an InputManager and checks what it publishes for each frame.
 * The Handle calls take the messages in, and Advance turns them into the flags, counts and
 * positions of one frame; presses that arrive too close together are spread over several Advance
 * calls. Key state lives in global arrays, which a newly built InputManager clears. Time comes
 * from a fake clock that the fixture moves by hand, and a fake main loop shows which messages ask
 * for frames.
 */
#include "platform/input_manager.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The time in seconds that the fake clock reports. It stands still unless a test moves it, so
// messages sent without a Wait between them happen at the same instant.
double g_fakeSeconds = 0.0;

double FakeClock()
{
    return g_fakeSeconds;
}

// Expects an array of 256 flags and returns the indices of those set, so that a whole array can be
// compared with a short list of codes.
std::set<int> SetCodes(const unsigned char* flags)
{
    std::set<int> codes;
    for (int code = 0; code < 256; ++code) {
        if (flags[code]) {
            codes.insert(code);
        }
    }
    return codes;
}

// Stands in for the main loop: a request for frames zeroes the count of passes since input.
class FakeLoop : public MainLoopLink
{
public:
    void RequestFrames() override { m_framesSinceInput = 0; }
    void RunNestedPass() override {}

    int m_framesSinceInput = 0;
};

class InputManagerTest : public testing::Test
{
protected:
    InputManagerTest()
    {
        // The clock restarts at 0; move it on so that the first press is not within a
        // double-click time of the clock's start.
        g_fakeSeconds = 64.0;
        SetHighResClockSourceForTesting(FakeClock);
        // Read once right after the source is swapped, so that the clock starts from the fake time
        // before that is moved on.
        GetHighResTime();
        Wait(0.5);
        Wait(0.5);
        m_loopLink.emplace(m_loop);
        ClearMessageDialogAnswers();
    }
    // Undoes the global changes of the constructor and the tests: the installed loop, the clock
    // source, queued dialog answers and the assert flag. Any of them left behind would reach the
    // next test.
    ~InputManagerTest() override
    {
        m_loopLink.reset();
        SetHighResClockSourceForTesting(nullptr);
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // Moves the clock on; the clock swallows gaps of more than a second, so go in small steps.
    void Wait(double seconds)
    {
        g_fakeSeconds += seconds;
        GetHighResTime();
    }

    // The length comes from the count, not from a terminator, so leftovers behind the count are
    // not read.
    std::string Typed() const
    {
        return std::string(reinterpret_cast<const char*>(m_input.m_keysTyped),
                           static_cast<size_t>(m_input.m_numKeysTyped));
    }

    FakeLoop m_loop;
    // Optional, so that it can be installed after the clock is set up, removed before the loop it
    // refers to, and taken away for a while by a test.
    std::optional<MainLoopLinkInstallation> m_loopLink;
    // Constructed before the fixture's constructor body runs, and so before the fake clock and the
    // loop link are in place.
    InputManager m_input;
};

// One message of a key table.
enum class Act { Down, Up, SysDown, SysUp, Char, Focus };
// For Char the code is the character typed. Focus ignores the code and means that focus was
// gained. The last field reaches only the four key messages.
struct Step {
    Act act;
    int code;
    bool altPhysicallyDown = false;
};

// Sends the steps without calling Advance, so all of them arrive before the same frame.
void Play(InputManager& input, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.act) {
        case Act::Down:
            input.HandleKeyMessage(KeyMessage::KeyDown, step.code, step.altPhysicallyDown);
            break;
        case Act::Up:
            input.HandleKeyMessage(KeyMessage::KeyUp, step.code, step.altPhysicallyDown);
            break;
        case Act::SysDown:
            input.HandleKeyMessage(KeyMessage::SysKeyDown, step.code, step.altPhysicallyDown);
            break;
        case Act::SysUp:
            input.HandleKeyMessage(KeyMessage::SysKeyUp, step.code, step.altPhysicallyDown);
            break;
        case Act::Char:
            input.HandleCharMessage(step.code);
            break;
        case Act::Focus:
            input.HandleFocus(true);
            break;
        }
    }
}

}  // namespace

TEST_F(InputManagerTest, KeyMessagesBecomeOneFramesDownsUpsHeldKeysAndTypedCharacters)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        // Ctrl sent as a plain key down while Alt is physically down belongs to AltGr and is
        // dropped, which leaves 18 alone in that row. The same flag on a system key down does not
        // drop it. Gaining focus discards what came before, so only 67 remains in the last row.
        std::set<int> downs;
        // Empty in each row: a key that went down and up before the frame shows its press now and
        // its release in the next frame, which this test does not take.
        std::set<int> ups;
        std::set<int> held;
        // Delete types 0x7F from its key down, with no character message, unless Alt is held. The
        // characters of Ctrl+A and Esc and those typed with Alt held are dropped, while backspace,
        // tab and enter are kept.
        std::string typed;
    } cases[] = {
        // Pressed and released before the frame: held in it, released in the next.
        {"plain a", {{Act::Down, 65}, {Act::Char, 'a'}, {Act::Up, 65}}, {65}, {}, {65}, "a"},
        {"ctrl+a", {{Act::Down, 17}, {Act::Down, 65}, {Act::Char, 1}}, {17, 65}, {}, {17, 65}, ""},
        {"alt+x", {{Act::SysDown, 18}, {Act::SysDown, 88}, {Act::Char, 'x'}}, {18, 88}, {}, {18, 88},
         ""},
        {"ctrl of altgr", {{Act::Down, 17, true}, {Act::Down, 18}}, {18}, {}, {18}, ""},
        {"ctrl up of altgr",
         {{Act::Down, 17}, {Act::SysUp, 17, true}}, {17}, {}, {17}, ""},
        {"ctrl up", {{Act::Down, 17}, {Act::SysUp, 17}}, {17}, {}, {17}, ""},
        {"pressed again", {{Act::Down, 65}, {Act::Up, 65}, {Act::Down, 65}}, {65}, {}, {65}, ""},
        {"system ctrl down with alt", {{Act::SysDown, 17, true}}, {17}, {}, {17}, ""},
        {"delete", {{Act::Down, 46}}, {46}, {}, {46}, "\x7f"},
        {"ctrl+delete", {{Act::Down, 17}, {Act::Down, 46}}, {17, 46}, {}, {17, 46}, "\x7f"},
        {"alt+delete", {{Act::SysDown, 18}, {Act::SysDown, 46}}, {18, 46}, {}, {18, 46}, ""},
        {"esc", {{Act::Down, 27}, {Act::Char, 27}, {Act::Up, 27}}, {27}, {}, {27}, ""},
        {"backspace tab enter",
         {{Act::Char, 8}, {Act::Char, 9}, {Act::Char, 13}}, {}, {}, {}, "\b\t\r"},
        {"high byte", {{Act::Char, 0xE9}}, {}, {}, {}, "\xe9"},
        {"held key repeats", {{Act::Down, 66}, {Act::Char, 'b'}, {Act::Down, 66}, {Act::Char, 'b'}},
         {66}, {}, {66}, "bb"},
        {"focus returns", {{Act::Down, 65}, {Act::Up, 66}, {Act::Focus, 0}, {Act::Down, 67}},
         {67}, {}, {67}, ""},
    };
    for (const auto& c : cases) {
        // A new manager for each row; building it clears the global key arrays, so no row sees the
        // keys of the one before.
        InputManager input;
        Play(input, c.steps);
        input.Advance();
        EXPECT_EQ(SetCodes(g_keyDowns), c.downs) << c.name;
        EXPECT_EQ(SetCodes(g_keyUps), c.ups) << c.name;
        EXPECT_EQ(SetCodes(g_keys), c.held) << c.name;
        EXPECT_EQ(input.m_numKeyDowns, static_cast<int>(c.downs.size())) << c.name;
        EXPECT_EQ(input.m_numKeyUps, static_cast<int>(c.ups.size())) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(input.m_keysTyped),
                              static_cast<size_t>(input.m_numKeysTyped)),
                  c.typed)
            << c.name;
    }
}

// A chord typed faster than a frame (a key-stroke tool, a slow frame) keeps its modifier: the
// frame that sees S go down sees Ctrl held, and the next one sees both released.
TEST_F(InputManagerTest, AChordTypedWithinOneFrameKeepsItsModifierHeldForThatFrame)
{
    // Both releases wait for the second frame. Applied in the first, they would leave S going down
    // with Ctrl already up, and the shortcut would be missed.
    Play(m_input, {{Act::Down, 17}, {Act::Down, 83}, {Act::Up, 83}, {Act::Up, 17}});
    m_input.Advance();
    EXPECT_EQ(SetCodes(g_keyDowns), (std::set<int>{17, 83}));
    EXPECT_EQ(SetCodes(g_keys), (std::set<int>{17, 83}));
    EXPECT_EQ(m_input.m_numKeyUps, 0);

    m_input.Advance();
    EXPECT_EQ(m_input.m_numKeyDowns, 0);
    EXPECT_EQ(SetCodes(g_keyUps), (std::set<int>{17, 83}));
    EXPECT_EQ(SetCodes(g_keys), std::set<int>{});

    // The releases arriving after the frame has published the presses.
    Play(m_input, {{Act::Down, 17}, {Act::Down, 83}});
    m_input.Advance();
    Play(m_input, {{Act::Up, 83}, {Act::Up, 17}});
    // A release leaves g_keys alone until the next Advance, whereas a press sets it at once.
    EXPECT_EQ(SetCodes(g_keys), (std::set<int>{17, 83}));
    m_input.Advance();
    EXPECT_EQ(SetCodes(g_keyUps), (std::set<int>{17, 83}));
    EXPECT_EQ(SetCodes(g_keys), std::set<int>{});

    // Ctrl let go in the same messages as the S press, after the frame that saw Ctrl go down.
    Play(m_input, {{Act::Down, 17}});
    m_input.Advance();
    // The release of Ctrl is put off by one frame, because the press of S in the same batch has to
    // be seen with Ctrl held. S itself is never let go here, so it is still held at the end.
    Play(m_input, {{Act::Down, 83}, {Act::Up, 17}});
    m_input.Advance();
    EXPECT_EQ(SetCodes(g_keyDowns), std::set<int>{83});
    EXPECT_EQ(SetCodes(g_keys), (std::set<int>{17, 83}));
    m_input.Advance();
    EXPECT_EQ(SetCodes(g_keyUps), std::set<int>{17});
    EXPECT_EQ(SetCodes(g_keys), std::set<int>{83});

    // A press before that frame holds the key again.
    Play(m_input, {{Act::Down, 65}, {Act::Up, 65}});
    m_input.Advance();
    Play(m_input, {{Act::Down, 65}});
    m_input.Advance();
    // One more frame than the presses need: a release left over from the first press would clear
    // the key here, although it has been pressed again since.
    m_input.Advance();
    EXPECT_EQ(g_keys[65], 1);
}

TEST_F(InputManagerTest, AKeyPressedTwiceWithinOneFrameIsSeenInTwoFrames)
{
    // Right, Right, then Shift+Right, all before a frame: three frames see a press each, the
    // last with Shift, and the key goes up after the last.
    constexpr int kRight = 39;
    constexpr int kShift = 16;
    Play(m_input, {{Act::Down, kRight}, {Act::Up, kRight}, {Act::Down, kRight}, {Act::Up, kRight},
                   {Act::Down, kShift}, {Act::Down, kRight}, {Act::Up, kRight}, {Act::Up, kShift}});
    // The releases between the presses are not published; each frame shows a press with the key
    // held and no key up.
    for (const bool shifted : {false, false, true}) {
        SCOPED_TRACE(shifted);
        m_input.Advance();
        EXPECT_EQ(g_keyDowns[kRight], 1);
        EXPECT_EQ(g_keys[kRight], 1);
        EXPECT_EQ(g_keyUps[kRight], 0);
        // The modifiers belong to the press and not to the frame. Shift had gone down before the
        // first of these frames was taken, yet the first two presses came before it and must not
        // count as shifted.
        EXPECT_EQ(m_input.m_keyDownModifiers[kRight] != 0, shifted);
    }
    m_input.Advance();
    EXPECT_EQ(g_keyDowns[kRight], 0);
    EXPECT_EQ(g_keyUps[kRight], 1);
    EXPECT_EQ(g_keys[kRight], 0);
}

// Keys that queue up behind a repeating key, as they do while a long script holds the frames
// back, used to stay held for ever when they were let go before their press was published.
TEST_F(InputManagerTest, KeysPressedAndLetGoBehindARepeatingKeyAreReleasedAfterTheirFrames)
{
    constexpr int kEsc = 27;
    constexpr int kCtrl = 17;
    constexpr int kS = 'S';
    Play(m_input, {{Act::Down, kEsc}, {Act::Down, kEsc}, {Act::Down, kEsc}, {Act::Up, kEsc},
                   {Act::Down, kCtrl}, {Act::Down, kS}, {Act::Up, kS}, {Act::Up, kCtrl}});
    bool sawCtrlS = false;
    // Ten frames are more than the eight messages need, so the test does not fix which frame shows
    // which press, only that Ctrl+S is seen at some point and that nothing stays held.
    for (int frame = 0; frame < 10; ++frame) {
        m_input.Advance();
        // Modifiers are looked at only in a frame where S goes down, and the result is kept once
        // it is true.
        sawCtrlS = sawCtrlS || (g_keyDowns[kS] && m_input.m_keyDownModifiers[kS] != 0);
    }
    EXPECT_TRUE(sawCtrlS);
    for (const int key : {kEsc, kCtrl, kS}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(g_keys[key], 0);
    }
}

TEST_F(InputManagerTest, InputIsPublishedByTheNextAdvanceForOneFrameOnly)
{
    m_input.HandleKeyMessage(KeyMessage::KeyDown, 65);
    m_input.HandleCharMessage('a');
    EXPECT_EQ(g_keyDowns[65], 0);
    EXPECT_EQ(m_input.m_numKeysTyped, 0);
    // The held state changes as soon as the message arrives, while downs and typed characters wait
    // for Advance.
    EXPECT_EQ(g_keys[65], 1);

    m_input.Advance();
    EXPECT_EQ(g_keyDowns[65], 1);
    EXPECT_EQ(Typed(), "a");

    m_input.Advance();
    EXPECT_EQ(g_keyDowns[65], 0);
    EXPECT_EQ(m_input.m_numKeyDowns, 0);
    EXPECT_EQ(Typed(), "");
    // No release was sent, so the key stays held although its press is no longer reported.
    EXPECT_EQ(g_keys[65], 1);
}

TEST_F(InputManagerTest, AtMost128CharactersAreTypedInOneFrame)
{
    // Two characters too many, and the Delete that follows would type one more. Its key down must
    // still be published when its character finds no room.
    for (int i = 0; i < 130; ++i) {
        m_input.HandleCharMessage('a' + i % 26);
    }
    m_input.HandleKeyMessage(KeyMessage::KeyDown, 46);
    m_input.Advance();
    ASSERT_EQ(m_input.m_numKeysTyped, 128);
    // 127 % 26 is 23, so the last one kept is x, the 128th sent. The surplus is dropped from the
    // end and nothing earlier is overwritten.
    EXPECT_EQ(m_input.m_keysTyped[127], 'a' + 127 % 26);
    EXPECT_EQ(g_keyDowns[46], 1);
}

TEST_F(InputManagerTest, ACodeOutOfRangeIsReportedAndDropped)
{
    const struct {
        // The message name that the dialog text must contain, so each kind of message has to
        // report under its own name.
        const char* messageName;
        Act act;
        // Valid codes run from 0 to 255; 256 is the first above that range and -1 the first below
        // it.
        int code;
    } cases[] = {
        {"WM_KEYDOWN", Act::Down, 256},   {"WM_KEYUP", Act::Up, 300},
        {"WM_CHAR", Act::Char, 1000},     {"WM_SYSKEYDOWN", Act::SysDown, 256},
        {"WM_SYSKEYUP", Act::SysUp, 257}, {"WM_KEYDOWN", Act::Down, -1},
    };
    for (const auto& c : cases) {
        g_releaseAssertsSilenced = false;
        // The report asks whether to quit, and No lets the test go on.
        QueueMessageDialogAnswer(ResultNo);
        InputManager input;
        Play(input, {{c.act, c.code}});
        input.Advance();
        const std::vector<AnsweredMessageDialog> shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), 1u) << c.messageName;
        EXPECT_EQ(shown[0].text, "Keypress value out of range (" + std::string(c.messageName) +
                                     ": wParam = " + std::to_string(c.code) +
                                     ")\nDo you want to quit?");
        // The bad code must leave no trace in the next frame, whichever list it was meant for.
        EXPECT_EQ(input.m_numKeyDowns + input.m_numKeyUps + input.m_numKeysTyped, 0)
            << c.messageName;
    }
}

TEST_F(InputManagerTest, InputMessagesExceptMovesAndFocusLossWakeTheMainLoop)
{
    const struct {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, so the manager has to be
        // passed in.
        void (*send)(InputManager&);
        // Messages that are dropped, such as the Ctrl of AltGr and the Esc character, must not
        // wake the loop either.
        bool wakes;
    } cases[] = {
        {"key down", [](InputManager& in) { in.HandleKeyMessage(KeyMessage::KeyDown, 65); }, true},
        {"key up", [](InputManager& in) { in.HandleKeyMessage(KeyMessage::KeyUp, 65); }, true},
        {"sys key down", [](InputManager& in) { in.HandleKeyMessage(KeyMessage::SysKeyDown, 18); },
         true},
        {"sys key up", [](InputManager& in) { in.HandleKeyMessage(KeyMessage::SysKeyUp, 18); },
         true},
        {"ignored ctrl",
         [](InputManager& in) { in.HandleKeyMessage(KeyMessage::KeyDown, 17, true); }, false},
        {"char", [](InputManager& in) { in.HandleCharMessage('a'); }, true},
        {"esc char", [](InputManager& in) { in.HandleCharMessage(27); }, false},
        {"button", [](InputManager& in) { in.HandleMouseButton(MouseButton::Right, true); }, true},
        {"caption press",
         [](InputManager& in) { in.HandleNonClientPress(MouseButton::Left); }, true},
        {"wheel", [](InputManager& in) { in.HandleWheel(120); }, true},
        {"focus gained", [](InputManager& in) { in.HandleFocus(true); }, true},
        {"focus lost", [](InputManager& in) { in.HandleFocus(false); }, false},
        {"move", [](InputManager& in) { in.HandleMouseMove(5, 5); }, false},
        {"move over frame", [](InputManager& in) { in.HandleNonClientMouseMove(); }, false},
    };
    for (const auto& c : cases) {
        InputManager input;
        // Any value but 0 would do: a request for frames sets it to 0, so a 9 that is still there
        // means none was made.
        m_loop.m_framesSinceInput = 9;
        c.send(input);
        EXPECT_EQ(m_loop.m_framesSinceInput, c.wakes ? 0 : 9) << c.name;

        // The same message is sent again with no main loop installed, which must be harmless;
        // nothing further is checked. The link is then put back for the next row.
        m_loopLink.reset();
        c.send(input);
        m_loopLink.emplace(m_loop);
    }
}

TEST_F(InputManagerTest, TwoPressesMakeADoubleClickWhenLessThanAQuarterSecondApart)
{
    // The exact boundary comes first, while the clock still holds exact binary fractions.
    const struct {
        // Seconds between the two presses, since the clock stands still between the first press
        // and its release. Exactly 0.25 is already too long.
        double gap;
        bool doubleClick;
    } cases[] = {{0.25, false}, {0.2, true}, {0.24, true}, {0.3, false}, {0.05, true}};
    for (const auto& c : cases) {
        InputManager input;
        Wait(0.5);
        input.HandleMouseButton(MouseButton::Left, true);
        input.Advance();
        EXPECT_TRUE(input.m_lmbPressed);
        EXPECT_TRUE(input.m_lmbClicked);
        EXPECT_FALSE(input.m_lmbDoubleClicked);
        input.HandleMouseButton(MouseButton::Left, false);
        input.Advance();
        EXPECT_TRUE(input.m_lmbUnClicked);

        Wait(c.gap);
        input.HandleMouseButton(MouseButton::Left, true);
        input.Advance();
        // The pressed flag is set for either kind of press, while exactly one of the clicked and
        // double-clicked flags goes with it.
        EXPECT_TRUE(input.m_lmbPressed) << c.gap;
        EXPECT_EQ(input.m_lmbDoubleClicked, c.doubleClick) << c.gap;
        EXPECT_EQ(input.m_lmbClicked, !c.doubleClick) << c.gap;

        input.Advance();
        EXPECT_FALSE(input.m_lmbPressed);
        EXPECT_FALSE(input.m_lmbDoubleClicked);
        EXPECT_FALSE(input.m_lmbClicked);
    }
}

TEST_F(InputManagerTest, AThirdQuickPressIsAgainADoubleClick)
{
    std::vector<bool> doubles;
    std::vector<bool> triples;
    for (int press = 0; press < 5; ++press) {
        // The fifth press comes too late to continue the run.
        Wait(press == 4 ? 0.3 : 0.0);
        m_input.HandleMouseButton(MouseButton::Left, true);
        m_input.Advance();
        doubles.push_back(m_input.m_lmbDoubleClicked);
        triples.push_back(m_input.m_lmbTripleClicked);
        m_input.HandleMouseButton(MouseButton::Left, false);
        m_input.Advance();
        EXPECT_FALSE(m_input.m_lmbTripleClicked);
        Wait(0.2);
    }
    // Each press is measured against the one before it, not against the start of the run. The
    // first four are 0.2 s apart, so the run goes on; the fifth comes 0.5 s after the fourth and
    // starts again. From the third press on, the triple flag is set together with the double flag.
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(triples, (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(InputManagerTest, AHeldButtonRepeatsAfter280MsThenOncePer70MsPeriod)
{
    m_input.HandleMouseButton(MouseButton::Left, true);
    m_input.Advance();
    EXPECT_FALSE(m_input.m_lmbRepeat);

    // Frames every 10 ms, half-way between period boundaries, for one second.
    std::vector<int> tickFrames;
    // Puts the frames 5 ms off the period boundaries, so rounding in the summed times cannot move
    // a tick to a neighbouring frame.
    Wait(0.005);
    for (int frame = 0; frame < 100; ++frame) {
        Wait(0.01);
        m_input.Advance();
        EXPECT_TRUE(m_input.m_lmb);
        if (m_input.m_lmbRepeat) {
            tickFrames.push_back(frame);
        }
    }
    // Frame f runs at 15 + 10 f ms: the first after 280, 350, ... 980 ms.
    EXPECT_EQ(tickFrames, (std::vector<int>{27, 34, 41, 48, 55, 62, 69, 76, 83, 90, 97}));

    m_input.HandleMouseButton(MouseButton::Left, false);
    // Enough time for the next period, due at 1050 ms, to pass; with the button up it must give no
    // tick.
    Wait(0.07);
    m_input.Advance();
    EXPECT_FALSE(m_input.m_lmbRepeat);
}

TEST_F(InputManagerTest, PeriodsPassingInOneSlowFrameGiveOneTick)
{
    m_input.HandleMouseButton(MouseButton::Left, true);
    m_input.Advance();
    const struct {
        double wait;
        // The frames run at 100, 200, 505, 515 and 575 ms after the press. The third passes the
        // boundaries at 280, 350, 420 and 490 ms at once and still ticks once; the fifth passes
        // the one at 560 ms.
        bool tick;
    } frames[] = {{0.1, false}, {0.1, false}, {0.305, true}, {0.01, false}, {0.06, true}};
    for (const auto& f : frames) {
        Wait(f.wait);
        m_input.Advance();
        EXPECT_EQ(m_input.m_lmbRepeat, f.tick) << f.wait;
    }
}

TEST_F(InputManagerTest, ButtonsClickAndUnclickForOneFrame)
{
    const struct {
        MouseButton button;
        // Pointers to members let the same steps run for each button.
        bool InputManager::*clicked;
        bool InputManager::*unClicked;
    } cases[] = {
        {MouseButton::Left, &InputManager::m_lmbClicked, &InputManager::m_lmbUnClicked},
        {MouseButton::Middle, &InputManager::m_mmbClicked, &InputManager::m_mmbUnClicked},
        {MouseButton::Right, &InputManager::m_rmbClicked, &InputManager::m_rmbUnClicked},
    };
    for (const auto& c : cases) {
        InputManager input;
        Wait(0.5);
        input.HandleMouseButton(c.button, true);
        input.Advance();
        EXPECT_TRUE(input.*c.clicked);
        EXPECT_FALSE(input.*c.unClicked);
        input.Advance();
        // The click lasts one frame even though the button is still down.
        EXPECT_FALSE(input.*c.clicked);
        input.HandleMouseButton(c.button, false);
        input.Advance();
        EXPECT_FALSE(input.*c.clicked);
        EXPECT_TRUE(input.*c.unClicked);
        input.Advance();
        EXPECT_FALSE(input.*c.unClicked);

        // Pressed and let go between two frames (a touchpad tap): still one click, then one
        // release.
        Wait(0.5);
        input.HandleMouseButton(c.button, true);
        input.HandleMouseButton(c.button, false);
        input.Advance();
        EXPECT_TRUE(input.*c.clicked);
        EXPECT_FALSE(input.*c.unClicked);
        input.Advance();
        EXPECT_FALSE(input.*c.clicked);
        EXPECT_TRUE(input.*c.unClicked);
    }
}

// On a busy machine the press, the drag's moves and the release can all arrive before the next
// frame: the press is still seen where it happened, then the drag's end with the button held,
// then the release.
TEST_F(InputManagerTest, ADragDeliveredInOneFrameIsSeenPressMovesAndReleaseInTurn)
{
    Wait(0.5);
    m_input.HandleMouseMove(450, 540);
    m_input.HandleMouseButton(MouseButton::Left, true);
    m_input.HandleMouseMove(450, 370);
    m_input.HandleMouseMove(450, 200);
    m_input.HandleMouseButton(MouseButton::Left, false);
    // A velocity is the change since the frame before. From the starting 0, y goes to 540, then to
    // 200, which gives -340, then stays. The move to 370 is merged into the later one, so no frame
    // shows it.
    const struct {
        bool clicked;
        bool held;
        bool unClicked;
        int y;
        int velocityY;
    } frames[] = {
        {true, true, false, 540, 540},
        {false, true, false, 200, -340},
        {false, false, true, 200, 0},
    };
    for (const auto& f : frames) {
        m_input.Advance();
        EXPECT_EQ(m_input.m_lmbClicked, f.clicked) << f.y;
        EXPECT_EQ(m_input.m_lmb, f.held) << f.y;
        EXPECT_EQ(m_input.m_lmbUnClicked, f.unClicked) << f.y;
        EXPECT_EQ(m_input.m_mouseY, f.y);
        EXPECT_EQ(m_input.m_mouseVelY, f.velocityY) << f.y;
    }
}

TEST_F(InputManagerTest, ACaptionPressIsHeldForOneFrameAndReleasedInTheNext)
{
    const struct {
        MouseButton button;
        bool InputManager::*clicked;
        bool InputManager::*unClicked;
    } cases[] = {
        {MouseButton::Left, &InputManager::m_lmbClicked, &InputManager::m_lmbUnClicked},
        {MouseButton::Middle, &InputManager::m_mmbClicked, &InputManager::m_mmbUnClicked},
        {MouseButton::Right, &InputManager::m_rmbClicked, &InputManager::m_rmbUnClicked},
    };
    for (const auto& c : cases) {
        InputManager input;
        Wait(0.5);
        // No release is sent after this press; the second Advance below has to produce it by
        // itself.
        input.HandleNonClientPress(c.button);
        input.Advance();
        EXPECT_TRUE(input.*c.clicked);
        // Already used up by the Advance that shows the press, so the release happens once.
        EXPECT_FALSE(input.m_releaseNonClientPress);
        EXPECT_EQ(input.m_lmb, c.button == MouseButton::Left);
        input.Advance();
        EXPECT_TRUE(input.*c.unClicked);
        EXPECT_FALSE(input.m_lmb);
        EXPECT_FALSE(input.m_lmbDown || input.m_mmbDown || input.m_rmbDown);
    }
}

TEST_F(InputManagerTest, WheelCountsWholeNotchesOfEachMessage)
{
    const struct {
        // Each message is divided by 120 on its own, towards zero, and the rest is dropped: 60 and
        // 60 give 0, 239 gives 1, and 120 with -360 gives 1 - 3 = -2.
        std::vector<int> deltas;
        int notches;
    } cases[] = {
        {{120}, 1},  {{-240}, -2}, {{60}, 0},      {{-60}, 0}, {{60, 60}, 0},
        {{239}, 1},  {{-121}, -1}, {{120, -360}, -2}, {{}, 0},
    };
    for (const auto& c : cases) {
        InputManager input;
        // Starts the position at 10 notches, so that the running total and the change of one frame
        // cannot be mistaken for each other.
        input.HandleWheel(1200);
        input.Advance();
        for (int delta : c.deltas) {
            input.HandleWheel(delta);
        }
        input.Advance();
        EXPECT_EQ(input.m_mouseZ, 10 + c.notches);
        EXPECT_EQ(input.m_mouseVelZ, c.notches);
        input.Advance();
        EXPECT_EQ(input.m_mouseVelZ, 0);
    }
}

TEST_F(InputManagerTest, MouseMovesGiveVelocitiesAndCallTheCallback)
{
    std::vector<std::pair<int, int>> calls;
    m_input.SetMouseMoveCallback([&calls](int x, int y) { calls.emplace_back(x, y); });
    const struct {
        int x;
        int y;
        int velX;
        // Measured from the frame before, with the mouse starting at 0, 0. The last row gives 0 -
        // 15 = -15 and 400 - 18 = 382.
        int velY;
    } frames[] = {{10, 20, 10, 20}, {15, 18, 5, -2}, {15, 18, 0, 0}, {0, 400, -15, 382}};
    for (const auto& f : frames) {
        m_input.HandleMouseMove(f.x, f.y);
        m_input.Advance();
        EXPECT_EQ(m_input.m_mouseX, f.x);
        EXPECT_EQ(m_input.m_mouseY, f.y);
        EXPECT_EQ(m_input.m_mouseVelX, f.velX);
        EXPECT_EQ(m_input.m_mouseVelY, f.velY);
    }
    // The callback runs for each move message, even one that repeats the position, hence 15, 18
    // twice.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{10, 20}, {15, 18}, {15, 18}, {0, 400}}));

    // A null callback switches the calls off. The one set above refers to a local vector that is
    // gone before m_input is.
    m_input.SetMouseMoveCallback(nullptr);
    m_input.HandleMouseMove(1, 1);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(InputManagerTest, MouseIsNowhereOverTheFrameOrWithoutFocus)
{
    m_input.HandleMouseMove(30, 40);
    m_input.HandleNonClientMouseMove();
    EXPECT_EQ(m_input.m_mouseX, -1);
    EXPECT_EQ(m_input.m_mouseY, -1);

    // Back inside the window first, so that the -1 below can only come from losing the focus.
    m_input.HandleMouseMove(30, 40);
    m_input.HandleFocus(false);
    EXPECT_FALSE(m_input.m_windowHasFocus);
    EXPECT_EQ(m_input.m_mouseX, -1);
    EXPECT_EQ(m_input.m_mouseY, -1);

    m_input.HandleFocus(true);
    EXPECT_TRUE(m_input.m_windowHasFocus);
}

TEST_F(InputManagerTest, EatTypedCharRemovesOneOccurrence)
{
    for (char c : std::string("abcb")) {
        m_input.HandleCharMessage(c);
    }
    m_input.Advance();
    // The last character fills the gap, so the order is not kept: taking a out of abc leaves cb.
    // Callers must not rely on the remaining characters being in typing order.
    EXPECT_TRUE(m_input.EatTypedChar('b'));
    EXPECT_EQ(Typed(), "abc");
    EXPECT_FALSE(m_input.EatTypedChar('x'));
    EXPECT_TRUE(m_input.EatTypedChar('a'));
    EXPECT_EQ(Typed(), "cb");
    EXPECT_TRUE(m_input.EatTypedChar('b'));
    EXPECT_TRUE(m_input.EatTypedChar('c'));
    EXPECT_FALSE(m_input.EatTypedChar('c'));
    EXPECT_EQ(Typed(), "");
}

TEST_F(InputManagerTest, ConstructionClearsTheKeyArraysAndFocuses)
{
    g_keys[5] = 1;
    g_keyDowns[6] = 1;
    g_keyUps[7] = 1;
    // The arrays are shared by all managers, so building this one also wipes the key state that
    // m_input works with.
    const InputManager input;
    EXPECT_TRUE(SetCodes(g_keys).empty());
    EXPECT_TRUE(SetCodes(g_keyDowns).empty());
    EXPECT_TRUE(SetCodes(g_keyUps).empty());
    EXPECT_TRUE(input.m_windowHasFocus);
    EXPECT_FALSE(input.m_quitRequested);
}

TEST_F(InputManagerTest, CloseButtonRequestsQuit)
{
    m_input.RequestQuit();
    // Set at once, with no Advance needed.
    EXPECT_TRUE(m_input.m_quitRequested);
}
