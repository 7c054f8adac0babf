/*
 * Checks the size, place and painting of a dialog in a window of 800 x 600. The tests add the
 * lines first and then call Advance once, because the rectangle they read and draw with is worked
 * out from the lines; the progress is set afterwards.
 */
#include "gui/modal_dialog.h"

#include "platform/font.h"
#include "unit/gui/controls_fixture.h"

#include <string>

using ModalDialogTest = ControlsFixture;

TEST_F(ModalDialogTest, WidthStaysBetweenAHundredAndTheWindowLessFifty)
{
    const std::string middle = "Loading a file of some length";
    const int middleWidth = g_propFont.GetTextWidth(middle.c_str(), 999);
    const struct {
        const char* what;
        std::string line;
        int width;
    } rows[] = {
        {"narrow", "Hi", 100},
        {"very long", std::string(400, 'W'), 800 - 50},
        {"in between", middle, middleWidth + 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ModalDialog dialog(nullptr);
        dialog.AddLine("%s", row.line.c_str());
        dialog.AddLine("Second line %d", 2);
        dialog.Advance();
        // With a font 12 pixels high this is 64, which puts the top at (600 - 64) / 2 = 268.
        const int height = 2 * g_propFont.m_charHeight + 40;
        EXPECT_EQ(dialog.m_width, row.width);
        EXPECT_EQ(dialog.m_height, height);
        EXPECT_EQ(dialog.m_left, (800 - row.width) / 2);
        EXPECT_EQ(dialog.m_top, (600 - height) / 2);
        EXPECT_EQ(dialog.m_lines[1], "Second line 2");
    }
}

TEST_F(ModalDialogTest, ProgressBarFillsItsShareOfTheBar)
{
    ModalDialog dialog(nullptr);
    dialog.AddLine("Loading");
    dialog.Advance();
    dialog.m_progress = 50;
    ClearScreen(Colour{1, 2, 3, 255});
    dialog.Render();

    // 100 wide: the bar is 80 long, from 10 pixels in; half of it is 40 pixels.
    ASSERT_EQ(dialog.m_width, 100);
    const int barLeft = dialog.m_left + 10;
    const int barTop = dialog.m_top + dialog.m_height - 25;
    EXPECT_EQ(Pixel(barLeft, barTop), Value(GuiColour::FrameContrast2));
    EXPECT_EQ(Pixel(barLeft + 79, barTop + 19), Value(GuiColour::FrameContrast2));
    // The filling starts 2 pixels inside the bar. At 50 percent it covers columns 2 to 41, which
    // is 40 pixels, and rows down to 17; column 42 and row 18 already show the plain frame colour.
    EXPECT_EQ(Pixel(barLeft + 2, barTop + 2), Value(GuiColour::FrameContrast3));
    EXPECT_EQ(Pixel(barLeft + 41, barTop + 17), Value(GuiColour::FrameContrast3));
    EXPECT_EQ(Pixel(barLeft + 42, barTop + 2), Value(GuiColour::Frame));
    EXPECT_EQ(Pixel(barLeft + 2, barTop + 18), Value(GuiColour::Frame));
    // Just left of the dialog the colour of ClearScreen must survive.
    EXPECT_EQ(Pixel(dialog.m_left - 1, dialog.m_top), 0x010203u);
}
