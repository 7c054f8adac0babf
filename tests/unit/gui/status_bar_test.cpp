/*
 * Tests the status bar's message from being set to being cleared, and what the bar draws at each
 * end. Messages arrive by a direct call with a format or by a command with literal text, and both
 * end up in the same message buffer and error flag. Render then chooses between that message, the
 * document's figures and the debugger's state, the last two fetched through global hooks. The
 * tests set those hooks themselves, and the fixture clears them afterwards.
 */
#include "gui/status_bar.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/status_bar_sources.h"
#include "lib/key_codes.h"
#include "unit/gui/controls_fixture.h"

#include <memory>
#include <string>

namespace {

class StatusBarTest : public ControlsFixture
{
protected:
    StatusBarTest() { m_bar->SetRect(4, 580, 792, 13); }
    ~StatusBarTest() override
    {
        // The hooks hold references to local variables of the test body, so they must not stay set
        // for the next test.
        g_describeDocumentStatus = nullptr;
        g_debuggerStatusText = nullptr;
        m_gui->m_currentDocView = nullptr;
    }

    // Whether any pixel of the bar's rows between the two columns differs from `value`.
    bool AnyPixelOtherThan(uint32_t value, int fromX, int toX) const
    {
        for (int y = m_bar->m_top; y < m_bar->m_top + m_bar->m_height; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (Pixel(x, y) != value) {
                    return true;
                }
            }
        }
        return false;
    }

    // Held by pointer so that a test can destroy the bar early and see that commands no longer
    // reach it.
    std::unique_ptr<StatusBar> m_bar = std::make_unique<StatusBar>(nullptr);
};

}  // namespace

TEST_F(StatusBarTest, AMessageLastsUntilARelease)
{
    enum class Release { None, Key, RightButton };
    const struct {
        const char* what;
        Release release;
        double age;
        bool cleared;
    } rows[] = {
        {"key up at 0.5 s", Release::Key, 0.5, false},
        {"key up at 1.5 s", Release::Key, 1.5, true},
        {"right button up at 1.5 s", Release::RightButton, 1.5, true},
        {"untouched for 9.5 s", Release::None, 9.5, false},
        {"untouched for 10.5 s", Release::None, 10.5, true},
    };
    // A release clears a message only once it has been up for a while: 0.5 s is too short and 1.5
    // s is enough. With no input at all it goes between 9.5 and 10.5 s.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.release == Release::RightButton) {
            // The button goes down before the message appears, so that its release is the only
            // input during the message's life.
            m_input->HandleMouseButton(MouseButton::Right, true);
            Frame();
        }
        m_bar->ShowMessage("Saved %d lines", 12);
        Wait(row.age);
        switch (row.release) {
        case Release::Key:
            m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Shift);
            Frame();
            m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Shift);
            break;
        case Release::RightButton:
            m_input->HandleMouseButton(MouseButton::Right, false);
            break;
        case Release::None:
            break;
        }
        Frame();
        // The bar looks at the input of the current frame, so this has to follow the Frame call
        // that takes in the release.
        m_bar->Advance();
        EXPECT_EQ(std::string(m_bar->m_message), row.cleared ? "" : "Saved 12 lines");
    }
}

TEST_F(StatusBarTest, ACommandShowsItsArgumentLiterally)
{
    // The argument is text and never a format. If it were formatted, "%s" and "%n" would read
    // arguments that don't exist, and "%n" would write through one.
    EXPECT_EQ(SendCommand("test", "StatusBar", "ShowMessage", "100%s done %d"), g_nothing);
    EXPECT_STREQ(m_bar->m_message, "100%s done %d");
    EXPECT_FALSE(m_bar->m_isError);

    EXPECT_EQ(SendCommand("test", "statusbar", "showerror", "%n%n%n"), g_nothing);
    EXPECT_STREQ(m_bar->m_message, "%n%n%n");
    EXPECT_TRUE(m_bar->m_isError);

    // A command without an argument empties the message. The result tells whether the bar handled
    // the command: g_nothing if so, nullptr for one it doesn't take.
    EXPECT_EQ(SendCommand("test", "StatusBar", "ShowMessage", nullptr), g_nothing);
    EXPECT_STREQ(m_bar->m_message, "");
    EXPECT_EQ(SendCommand("test", "StatusBar", "toggleHide", nullptr), nullptr);

    // Gone, the bar is no longer found.
    m_bar.reset();
    EXPECT_EQ(g_statusBar, nullptr);
    EXPECT_EQ(SendCommand("test", "StatusBar", "ShowMessage", "late"), nullptr);
}

TEST_F(StatusBarTest, MessagesAreCutAt255Characters)
{
    const std::string longText(300, 'x');
    // The formatted text is 301 bytes long, so the cut also takes the exclamation mark.
    m_bar->ShowError("%s!", longText.c_str());
    EXPECT_EQ(std::string(m_bar->m_message), longText.substr(0, 255));

    // A character that would straddle the limit is left out whole.
    std::string euros;
    // Each euro sign is three bytes, and the limit counts bytes. 255 is exactly 85 signs; with the
    // "x" in front, 1 + 84 * 3 = 253 fit and the next sign would end at byte 256, so it is
    // dropped.
    while (euros.size() < 300) {
        euros += "\xE2\x82\xAC";
    }
    m_bar->ShowMessage("%s", euros.c_str());
    EXPECT_EQ(std::string(m_bar->m_message), euros.substr(0, 255));
    m_bar->ShowMessage("x%s", euros.c_str());
    EXPECT_EQ(std::string(m_bar->m_message), "x" + euros.substr(0, 252));
}

TEST_F(StatusBarTest, AMessageTakesTheLeftEndAndTheDocumentFiguresKeepTheRight)
{
    Widget view("DocView", nullptr, 20, 20);
    m_gui->m_currentDocView = [&view] { return &view; };
    Widget* described = nullptr;
    // Keeping the widget passed in shows that the bar asks about the current document view.
    g_describeDocumentStatus = [&described](Widget& docView) {
        described = &docView;
        DocumentStatus status;
        status.m_numLines = 1234;
        return status;
    };
    const int left = m_bar->m_left;
    const int right = m_bar->m_left + m_bar->m_width;

    // An error: red behind the message from ten pixels in; the figures stay at the right end,
    // drawn on the frame colour.
    m_bar->ShowError("Can't save");
    // The odd paper colour shows where the bar has drawn. The screen isn't cleared again, so the
    // later checks at the column right, the first one past the bar, also rely on it.
    ClearScreen(Colour{1, 2, 3, 255});
    m_bar->Render();
    const uint32_t frame = Value(GuiColour::Frame);
    EXPECT_EQ(Pixel(left, 580), 0xC80000u);
    EXPECT_TRUE(AnyPixelOtherThan(0xC80000u, left + 10, left + 40));
    EXPECT_EQ(Pixel(right - 1, 580), frame);
    EXPECT_TRUE(AnyPixelOtherThan(frame, right - 200, right));
    EXPECT_EQ(Pixel(right, 580), 0x010203u);
    EXPECT_EQ(described, &view);

    // A message wider than the bar takes all of it, and nothing beyond: the figures give way.
    m_bar->ShowMessage("%s", std::string(200, 'W').c_str());
    m_bar->Render();
    EXPECT_EQ(Pixel(right - 1, 580), Value(GuiColour::FrameContrast3));
    EXPECT_EQ(Pixel(right, 580), 0x010203u);

    m_bar->ShowMessage("Saved");
    m_bar->Render();
    // An ordinary message has its own background colour, distinct from the red of an error.
    EXPECT_EQ(Pixel(left, 580), Value(GuiColour::FrameContrast3));

    // No message: the frame colour, the document's fields at the right end.
    m_bar->m_message[0] = '\0';
    m_bar->Render();
    EXPECT_EQ(Pixel(left, 580), frame);
    EXPECT_EQ(described, &view);
    EXPECT_TRUE(AnyPixelOtherThan(frame, right - 200, right));
    EXPECT_FALSE(AnyPixelOtherThan(frame, left, left + 100));

    // The debugger's state at the left end, with or without a document.
    g_debuggerStatusText = [] { return "Running"; };
    // Without a current view there are no figures, so the right end must be plain frame colour
    // while the debugger's text still shows.
    m_gui->m_currentDocView = nullptr;
    m_bar->Render();
    EXPECT_TRUE(AnyPixelOtherThan(frame, left, left + 100));
    EXPECT_FALSE(AnyPixelOtherThan(frame, right - 200, right));
}
