/*
 * Drives an icon button with simulated presses and releases, and checks when it reports a click,
 * what a widget beneath it then receives, and what remains when its image cannot be opened. Clicks
 * are polled: a test changes the mouse state, runs a frame and then asks the icon, so each step
 * needs its own frame. The fixture publishes a resource manager through a global pointer before an
 * icon is constructed.
 */
#include "gui/icon_button.h"

#include "gui/text_button.h"
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"
#include "unit/gui/controls_fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class IconButtonTest : public ControlsFixture
{
protected:
    IconButtonTest()
    {
        // This file is tests/unit/gui/icon_button_test.cpp; the shipped icons are in data/icons.
        const std::filesystem::path root = std::filesystem::path(__FILE__)
                                               .parent_path()
                                               .parent_path()
                                               .parent_path()
                                               .parent_path();
        m_resources = std::make_unique<ResourceManager>((root / "data").string().c_str());
        g_resourceManager = m_resources.get();
    }
    // This body runs before the members are destroyed, so the global is cleared while the manager
    // it points to still exists.
    ~IconButtonTest() override { g_resourceManager = nullptr; }

    // Press and release at the point; the owner asks the icon first, then the widget below.
    bool ClickOver(int x, int y, IconButton& icon, Widget& below)
    {
        bool clicked = false;
        PressLeft(x, y);
        Frame();
        // The icon is asked after the press and again after the release, and the answers are
        // or-ed, so a click reported in either frame counts.
        clicked |= icon.WasClicked();
        below.Advance();
        ReleaseLeft();
        Frame();
        clicked |= icon.WasClicked();
        below.Advance();
        Wait(1.0);
        return clicked;
    }

    std::unique_ptr<ResourceManager> m_resources;
    RecordingOwner m_owner{"FindBar"};
};

}  // namespace

TEST_F(IconButtonTest, AClickIsNotSeenByTheWidgetBelowInTheSameFrame)
{
    IconButton close("CloseButton", "close_16x16.bmp", &m_owner);
    EXPECT_EQ(close.m_width, 16);
    EXPECT_EQ(close.m_height, 16);
    close.SetRect(50, 50, close.m_width, close.m_height);
    TextButton below("Below", &m_owner, "Below", -1);
    // The button spans 40 to 79 both ways and encloses the icon's 50 to 65. So (55, 55) lies in
    // both, and (75, 75) only in the button.
    below.SetRect(40, 40, 40, 40);

    EXPECT_TRUE(ClickOver(55, 55, close, below));
    EXPECT_TRUE(m_owner.m_received.empty());

    // Beside the icon the same click reaches the button.
    EXPECT_FALSE(ClickOver(75, 75, close, below));
    EXPECT_EQ(m_owner.m_received, std::vector<std::string>{"TextButton:Below"});
}

TEST_F(IconButtonTest, AClickNeedsBothPressAndReleaseOnTheIcon)
{
    IconButton close("CloseButton", "close_16x16.bmp", &m_owner);
    close.SetRect(50, 50, 16, 16);
    const struct {
        const char* what;
        int pressX;
        // The icon covers x from 50 to 65, so 55 is on it and 100 is off it; each row supplies
        // just one half of a click.
        int releaseX;
    } rows[] = {{"dragged off", 55, 100}, {"dragged on", 100, 55}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PressLeft(row.pressX, 55);
        Frame();
        EXPECT_FALSE(close.WasClicked());
        MoveMouse(row.releaseX, 55);
        Frame();
        EXPECT_FALSE(close.WasClicked());
        ReleaseLeft();
        Frame();
        EXPECT_FALSE(close.WasClicked());
        // The same icon serves both rows, so a press remembered from the first would let the
        // second row's release complete a click.
        EXPECT_FALSE(close.m_pressed);
        Wait(1.0);
    }
}

TEST_F(IconButtonTest, AMissingIconIsFatalAndLeavesAButtonThatIsNeverClicked)
{
    // Queued before the construction because the constructor itself raises the dialog; No declines
    // to quit, and the test goes on.
    QueueMessageDialogAnswer(ResultNo);
    IconButton missing("CloseButton", "no_such_icon.bmp", &m_owner);

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't open icon file no_such_icon.bmp\nDo you want to quit?");
    EXPECT_EQ(missing.m_texture, nullptr);
    EXPECT_EQ(missing.m_width, 0);

    // With a width of 0 the rectangle holds no point, so even a press on its own corner must miss.
    missing.SetRect(50, 50, missing.m_width, missing.m_height);
    PressLeft(50, 50);
    Frame();
    EXPECT_FALSE(missing.WasClicked());
    ReleaseLeft();
    Frame();
    EXPECT_FALSE(missing.WasClicked());
    missing.Render();
}
