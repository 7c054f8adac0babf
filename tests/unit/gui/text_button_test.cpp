/*
 * Checks that a text button reports a click to its owner, binds its hotkey letter and underlines
 * it. The fixture replaces the global hotkey hook with one that records each call, and its owner
 * object records the commands it receives. The hook must be in place before a button is made,
 * because the constructor does the binding.
 */
#include "gui/text_button.h"

#include "gui/hotkey_registry.h"
#include "platform/back_buffer.h"
#include "platform/font.h"
#include "unit/gui/controls_fixture.h"

#include <string>
#include <vector>

namespace {

struct Registration {
    int keyCode;
    std::string object;
    std::string command;
    // Lets a whole list of registrations be compared in one assertion.
    bool operator==(const Registration&) const = default;
};

class TextButtonTest : public ControlsFixture
{
protected:
    TextButtonTest()
    {
        g_registerAltHotkey = [this](int keyCode, const char* object, const char* command) {
            m_registered.push_back({keyCode, object, command});
        };
    }
    // The hook captures the fixture, so it must be cleared before the fixture is gone.
    ~TextButtonTest() override { g_registerAltHotkey = nullptr; }

    std::vector<Registration> m_registered;
    RecordingOwner m_owner{"FindBar"};
};

}  // namespace

// Press and release must both fall on the button, which spans x from 100 to 179. Advance runs once
// after each input, as the button has to see the press and the release in separate frames.
TEST_F(TextButtonTest, AClickSendsTheButtonsNameToItsOwner)
{
    TextButton button("FindNext", &m_owner, "Find next", 0);
    button.SetRect(100, 100, 80, 20);
    const struct {
        const char* what;
        int pressX;
        int releaseX;
        bool sent;
    } rows[] = {
        {"pressed and released on it", 110, 170, true},
        {"dragged off", 110, 300, false},
        {"dragged on", 300, 110, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_owner.m_received.clear();
        PressLeft(row.pressX, 110);
        Frame();
        button.Advance();
        MoveMouse(row.releaseX, 110);
        Frame();
        button.Advance();
        ReleaseLeft();
        Frame();
        button.Advance();
        EXPECT_EQ(m_owner.m_received,
                  row.sent ? std::vector<std::string>{"TextButton:FindNext"}
                           : std::vector<std::string>{});
        Wait(1.0);
    }
}

TEST_F(TextButtonTest, TheHotkeyLetterIsBoundWithAltAndUnderlined)
{
    // Index 5 of "Find next" is the "n", bound as the key code 'N'. The label has 9 characters, so
    // 9 is just past the end and binds nothing, like -1.
    const struct {
        int index;
        std::vector<Registration> registered;
    } rows[] = {
        {5, {{'N', "FindBar", "FindNext"}}},
        {0, {{'F', "FindBar", "FindNext"}}},
        {-1, {}},
        {9, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        m_registered.clear();
        TextButton button("FindNext", &m_owner, "Find next", row.index);
        EXPECT_EQ(m_registered, row.registered);
    }

    // The underline runs under the hotkey letter only, on the label's last pixel row.
    TextButton button("FindNext", &m_owner, "Find next", 5);
    button.SetRect(100, 100, 80, 20);
    ClearScreen(Colour{255, 255, 255, 255});
    button.Render();
    const int lineHeight = g_propFont.m_charHeight;
    // The label is centred both ways, so the underline starts at the label's left edge plus the
    // width of the five characters before the letter, and ends where six characters end. A space
    // and an "e" stand beside the letter; neither reaches down to this row, so a dark pixel there
    // could only be the underline.
    const int x = 100 + (80 - g_propFont.GetTextWidth("Find next", 9)) / 2;
    const int y = 100 + (20 - lineHeight) / 2 + lineHeight - 1;
    const int start = x + g_propFont.GetTextWidth("Find next", 5);
    const int end = x + g_propFont.GetTextWidth("Find next", 6);
    EXPECT_EQ(Pixel(start, y), 0u);
    EXPECT_EQ(Pixel(end - 1, y), 0u);
    EXPECT_NE(Pixel(start - 1, y), 0u);
    EXPECT_NE(Pixel(end, y), 0u);
}
