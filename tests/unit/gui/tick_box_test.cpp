/*
 * Checks that a tick box changes state by click, command and hotkey, stores it in the widget
 * history and draws it. The three ways of toggling run through one table, each followed by a
 * restarted history and a new box of the same name that must come up ticked. A recording hook
 * stands in for the key bindings, so the hotkey case passes the recorded command on by hand.
 */
#include "gui/tick_box.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/hotkey_registry.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "unit/gui/controls_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

struct Registration {
    int keyCode;
    std::string object;
    std::string command;
};

class TickBoxTest : public ControlsFixture
{
protected:
    // A box binds its key in SetHotkey and not when it is made, but the hook captures the fixture
    // and so has to be cleared with it.
    TickBoxTest()
    {
        g_registerAltHotkey = [this](int keyCode, const char* object, const char* command) {
            m_registered.push_back({keyCode, object, command});
        };
    }
    ~TickBoxTest() override { g_registerAltHotkey = nullptr; }

    std::vector<Registration> m_registered;
    RecordingOwner m_owner{"FindBar"};
};

}  // namespace

TEST_F(TickBoxTest, ATickKeepsItsStateAfterARestartHoweverItWasSet)
{
    // The name is also the history key, so each way of toggling starts from an unticked box.
    const struct {
        const char* name;
        std::function<void(TickBox&)> toggle;
    } rows[] = {
        {"ByClickOnTheLabel",
         [this](TickBox& box) {
             // The owner places the box; drawing stretches it over the label.
             box.SetRect(20, 20, 10, 10);
             box.Render();
             // x = 39 lies right of the 10 pixel box, which ends at 29, so the press hits the
             // label. It counts only because Render has widened the rectangle first.
             PressLeft(20 + 14 + 5, 24);
             Frame();
             box.Advance();
             ReleaseLeft();
             Frame();
             box.Advance();
         }},
        {"ByCommand",
         [](TickBox& box) { EXPECT_EQ(box.HandleCommand("test", "toggle", nullptr), g_nothing); }},
        {"ByHotkey",
         [this](TickBox& box) {
             box.SetHotkey(0);
             ASSERT_EQ(m_registered.size(), 1u);
             // The key bindings send the registered command to the registered object.
             g_commandSender.RegisterReceiver(&box);
             SendCommandAndDiscard("Keyboard shortcut", m_registered[0].object.c_str(),
                                   m_registered[0].command.c_str(), nullptr);
             g_commandSender.UnregisterReceiver(&box);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_registered.clear();
        {
            TickBox box(row.name, &m_owner);
            box.SetLabel("Match case");
            EXPECT_FALSE(box.m_ticked);
            row.toggle(box);
            EXPECT_TRUE(box.m_ticked);
        }
        // The first box is gone by now, so the new one can know the state only from the history.
        RestartWidgetHistory();
        EXPECT_TRUE(TickBox(row.name, &m_owner).m_ticked);
        Wait(1.0);
    }
}

TEST_F(TickBoxTest, CommandsSetClearAndToggle)
{
    TickBox box("MatchCase", &m_owner);
    // Select and Clear can be repeated without effect, Toggle flips, and case doesn't matter. Each
    // step also finds the state in the history as 1 or 0, so it is stored at once and not when the
    // box is destroyed. toggleHide gets nullptr as its result and changes neither the tick nor the
    // visibility.
    const struct {
        const char* command;
        char* result;
        bool ticked;
    } steps[] = {
        {"Select", g_nothing, true},  {"Select", g_nothing, true},  {"Toggle", g_nothing, false},
        {"Toggle", g_nothing, true},  {"CLEAR", g_nothing, false},  {"Clear", g_nothing, false},
        {"toggleHide", nullptr, false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(box.HandleCommand("test", step.command, nullptr), step.result) << step.command;
        EXPECT_EQ(box.m_ticked, step.ticked) << step.command;
        EXPECT_EQ(m_history->GetInt("MatchCase", -1), step.ticked ? 1 : 0) << step.command;
    }
    EXPECT_FALSE(box.IsHidden());
}

TEST_F(TickBoxTest, HotkeyBindsTheKeyOfTheLabelsCharacterWithAlt)
{
    // The key code is the character in upper case: index 6 of "Match case" is "c" and gives 'C'.
    // That label has 10 characters, so 10 is out of range and leaves the box without a binding.
    const struct {
        const char* label;
        int index;
        int keyCode;  // -1: no binding
    } rows[] = {
        {"Match case", 0, 'M'},
        {"Match case", 6, 'C'},
        {"Whole word", 0, 'W'},
        {"Search 2 lines", 7, '2'},
        {"Match case", -1, -1},
        {"Match case", 10, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " at " + std::to_string(row.index));
        m_registered.clear();
        TickBox box("MatchCase", &m_owner);
        box.SetLabel(row.label);
        box.SetHotkey(row.index);
        if (row.keyCode < 0) {
            EXPECT_TRUE(m_registered.empty());
            EXPECT_EQ(box.m_hotkeyOffset, -1);
            continue;
        }
        ASSERT_EQ(m_registered.size(), 1u);
        EXPECT_EQ(m_registered[0].keyCode, row.keyCode);
        // The command goes to the box itself under its own name, not to its owner.
        EXPECT_EQ(m_registered[0].object, "MatchCase");
        EXPECT_EQ(m_registered[0].command, "Toggle");
        // The offset is the width of the text before the letter, so it is 0 for index 0; -1 is
        // kept for no hotkey.
        EXPECT_EQ(box.m_hotkeyOffset, g_propFont.GetTextWidth(row.label, row.index));
    }
}

TEST_F(TickBoxTest, RenderDrawsTheTickInsideTheBox)
{
    TickBox box("MatchCase", &m_owner);
    box.SetLabel("Match case");
    const uint32_t text = Value(GuiColour::TextNormal);
    const Colour paper{1, 2, 3, 255};
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "clear");
        box.m_ticked = ticked;
        // Render changes the rectangle, so the box is placed anew for each pass.
        box.SetRect(20, 20, 10, 10);
        ClearScreen(paper);
        box.Render();
        // Along the diagonal the frame is at 20 and 29, one pixel of paper follows on each side at
        // 21 and 28, and the tick fills from 22 to 27.
        EXPECT_EQ(Pixel(20, 20), text);
        EXPECT_EQ(Pixel(29, 29), text);
        EXPECT_EQ(Pixel(21, 21), PixelValue(paper));
        EXPECT_EQ(Pixel(22, 22), ticked ? text : PixelValue(paper));
        EXPECT_EQ(Pixel(27, 27), ticked ? text : PixelValue(paper));
        EXPECT_EQ(Pixel(28, 28), PixelValue(paper));
        // After drawing, the rectangle has grown by one pixel on each side: 20 - 1 = 19, and 10 +
        // 2 = 12 high.
        EXPECT_EQ(box.m_left, 19);
        EXPECT_EQ(box.m_top, 19);
        EXPECT_EQ(box.m_height, 12);
    }
}
