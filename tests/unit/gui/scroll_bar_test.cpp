/*
 * Plays mouse, wheel and frame steps against a vertical and a horizontal scroll bar and checks the
 * scroll requests they send. A bar sends its owner VScroll or HScroll with a signed amount;
 * ScrollOwner writes that down, adds it to its position and hands the result back to the bar, so
 * the next frame starts from the moved thumb. Input is posted first and takes effect in the frame
 * that follows. The fixture's clock fixes the length of a frame, which makes amounts that depend
 * on time exact.
 */
#include "gui/hscroll_bar.h"
#include "gui/vscroll_bar.h"

#include "command/command_result.h"
#include "lib/key_codes.h"
#include "lib/string_utils.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"

#include "unit/gui/paced_gui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scrolling widget with both bars: it writes down every request and moves its positions by
// the amounts asked for, telling the bars as real owners do.
class ScrollOwner : public Widget
{
public:
    ScrollOwner() : Widget("Owner", nullptr, 20, 20), m_vertical(this), m_horizontal(this) {}

    // Requests are stored as one text, such as "VScroll -60", so that a test can compare name and
    // amount together. Any command other than VScroll counts as horizontal.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override
    {
        m_requests.push_back(std::string(command) + " " + arguments);
        m_senders.push_back(sender);
        const int amount = ParseDecimal(arguments);
        if (StringEqualsNoCase(command, "VScroll")) {
            // The sum is not limited to the content: a left arrow pressed at position 10 leaves
            // the owner at -20. The expected amounts are therefore what the bar asked for, not
            // what an owner would allow.
            m_vertical.SetPosition(m_verticalPosition += amount);
        } else {
            m_horizontal.SetPosition(m_horizontalPosition += amount);
        }
        return NewIntString(amount);
    }

    void Advance() override
    {
        m_vertical.Advance();
        m_horizontal.Advance();
    }

    void SetVertical(int total, int page, int position)
    {
        m_vertical.SetTotal(total);
        m_vertical.SetPage(page);
        // Stores the start position as well as passing it on, so that later amounts are added to
        // the same value the bar has.
        m_vertical.SetPosition(m_verticalPosition = position);
    }

    void SetHorizontal(int total, int page, int position)
    {
        m_horizontal.SetTotal(total);
        m_horizontal.SetPage(page);
        m_horizontal.SetPosition(m_horizontalPosition = position);
    }

    VScrollBar m_vertical;
    HScrollBar m_horizontal;
    int m_verticalPosition = 0;
    int m_horizontalPosition = 0;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_senders;
};

using Requests = std::vector<std::string>;

// The vertical bar at (700, 50), 15 x 233: arrows of 15, a track of 200 pixels. The
// horizontal bar at (100, 400), 430 x 15: arrows of 15, 400 pixels between them.
class ScrollBarTest : public PacedGuiFixture
{
protected:
    ScrollBarTest()
    {
        m_owner.m_vertical.SetRect(kVLeft, kVTop, 15, 233);
        m_owner.m_horizontal.SetRect(kHLeft, kHTop, 430, 15);
        SetRoot(m_owner);
        // One frame runs before the test body, so the bars have been advanced once before the
        // first input.
        Step();
    }

    // The requests that arrive while the test runs `frames` frames of `seconds` each.
    Requests During(int frames, double seconds = 0.01)
    {
        // Forgets requests from earlier frames. Input posted just before the call still counts,
        // because it is handled in the frames stepped here.
        m_owner.m_requests.clear();
        for (int i = 0; i < frames; ++i) {
            Step(seconds);
        }
        return m_owner.m_requests;
    }

    static constexpr int kVLeft = 700;
    static constexpr int kVTop = 50;
    // Like kHRight, one past the last pixel: 50 + 233 = 283, and 100 + 430 = 530. A point 5 pixels
    // before it lies in the arrow at that end.
    static constexpr int kVBottom = kVTop + 233;
    static constexpr int kHLeft = 100;
    static constexpr int kHTop = 400;
    static constexpr int kHRight = kHLeft + 430;

    ScrollOwner m_owner;
};

}  // namespace

TEST_F(ScrollBarTest, ThumbFollowsThePositionAndIsNeverShorterThan16Pixels)
{
    struct ThumbCase {
        const char* what;
        int total, page, position;
        int top, length;  // the top relative to the bar's
    };
    // With 80 of 800 units in view the thumb is 200 x 80 / 800 = 20 pixels long, and position 400
    // puts it 100 pixels below the 15-pixel arrow, at 115. Ten units of a million would give far
    // less than a pixel, so the minimum of 16 applies. An empty content must not lead to a
    // division by zero.
    const std::vector<ThumbCase> cases = {
        {"a tenth of the content in view", 800, 80, 0, 15, 20},
        {"halfway down", 800, 80, 400, 115, 20},
        {"content many pages long", 1000000, 10, 0, 15, 16},
        {"no content at all", 0, 0, 0, 15, 16},
    };
    for (const ThumbCase& row : cases) {
        SCOPED_TRACE(row.what);
        m_owner.SetVertical(row.total, row.page, row.position);
        const VScrollBar& bar = m_owner.m_vertical;
        EXPECT_EQ(bar.ThumbTop() - kVTop, row.top);
        EXPECT_EQ(bar.ThumbBottom() - bar.ThumbTop(), row.length);
    }
}

TEST_F(ScrollBarTest, WheelScrollsTheFocusedOwnerAndShiftScrollsExactlyOneStep)
{
    struct WheelCase {
        const char* what;
        bool focused;
        bool shift;
        int notches;  // positive away from the user
        Requests expected;
    };
    // With Shift the amount is the wheel step times the notches: 30 for one down, -60 for two up.
    // Without it the speed of the wheel counts, and a single notch from rest gives 2 in a frame of
    // 10 ms.
    const std::vector<WheelCase> cases = {
        {"Shift, a notch down", true, true, -1, {"VScroll 30"}},
        {"Shift, two notches up", true, true, 2, {"VScroll -60"}},
        {"a slow notch moves little", true, false, -1, {"VScroll 2"}},
        {"owner without the focus", false, false, -1, {}},
    };
    for (const WheelCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A new owner for each row, so that no wheel speed or position carries over. Its bar gets
        // no rectangle, because the focus and not the mouse position decides who receives the
        // wheel.
        ScrollOwner owner;
        owner.m_vertical.m_wheelStep = 30;
        owner.SetVertical(800, 80, 400);
        SetRoot(owner);
        m_gui->m_focus = row.focused ? &owner : nullptr;
        if (row.shift) {
            m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Shift);
        }
        m_input->HandleWheel(row.notches * 120);
        Step(0.01);
        EXPECT_EQ(owner.m_requests, row.expected);
        if (!owner.m_senders.empty()) {
            EXPECT_EQ(owner.m_senders[0], "Owner");
        }
        // Sent in every row, also where Shift was not pressed, so that the next row starts with
        // the key up.
        m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Shift);
        // The owner is destroyed at the end of this pass, so the manager must let go of it first.
        m_gui->m_root = nullptr;
    }
}

TEST_F(ScrollBarTest, FastWheelAcceleratesAndASlowFrameNeverTurnsItRound)
{
    m_owner.m_vertical.m_wheelStep = 30;
    m_owner.SetVertical(100000, 80, 50000);
    m_gui->m_focus = &m_owner;
    std::vector<int> amounts;
    for (int i = 0; i < 5; ++i) {
        m_input->HandleWheel(-3 * 120);
        m_owner.m_requests.clear();
        Step(0.01);
        ASSERT_EQ(m_owner.m_requests.size(), 1u);
        // Skips the 8 characters of "VScroll " to reach the number.
        amounts.push_back(ParseDecimal(m_owner.m_requests[0].c_str() + 8));
    }
    for (size_t i = 1; i < amounts.size(); ++i) {
        EXPECT_GT(amounts[i], amounts[i - 1]);
    }

    // A frame of half a second, as while a big file loads, then one slow notch down.
    Step(0.5);
    // After the long frame without wheel input, one notch gives the same 2 as from rest: the
    // earlier speed has died away and has not turned into a scroll upwards.
    m_input->HandleWheel(-120);
    EXPECT_EQ(During(1), (Requests{"VScroll 2"}));
}

TEST_F(ScrollBarTest, ArrowsScrollWhileHeldAndTheTrackByPages)
{
    struct ArrowCase {
        const char* what;
        int wheelStep;
        int y;
        Requests expected;  // over five frames of 10 ms with the button held
    };
    // An arrow scrolls by its step per second: 300 x 0.01 s = 3 in each frame, while a step of 1
    // gives a hundredth of a unit and sends nothing. The thumb covers 115 to 135 from the bar's
    // top, so 100 lies above it and 200 below. The track answers with one page of 80 per press,
    // however long the button is held.
    const std::vector<ArrowCase> cases = {
        {"down arrow, a step of 1 at 100 frames a second", 1, kVBottom - 5, {}},
        {"down arrow, a step of 300", 300, kVBottom - 5, Requests(5, "VScroll 3")},
        {"up arrow, a step of 300", 300, kVTop + 5, Requests(5, "VScroll -3")},
        {"track above the thumb", 1, kVTop + 100, {"VScroll -80"}},
        {"track below the thumb", 1, kVTop + 200, {"VScroll 80"}},
    };
    for (const ArrowCase& row : cases) {
        SCOPED_TRACE(row.what);
        m_owner.m_vertical.m_wheelStep = row.wheelStep;
        m_owner.SetVertical(800, 80, 400);
        PressLeft(kVLeft + 7, row.y);
        EXPECT_EQ(During(5), row.expected);
        ReleaseLeft();
        Step();
    }
}

TEST_F(ScrollBarTest, DraggedThumbScrollsByWhatItsMovementCovers)
{
    m_owner.SetVertical(800, 80, 0);  // four units a pixel; the thumb at 65..85
    PressLeft(kVLeft + 7, kVTop + 20);
    Step();
    // The bar takes the mouse on the first frame of the press, before any movement, and sends
    // nothing yet.
    EXPECT_EQ(m_gui->m_cursor.m_capture, &m_owner.m_vertical);
    MoveMouse(kVLeft + 7, kVTop + 70);
    // 50 pixels at four units each make 200. The second frame has no movement and must add no
    // request.
    EXPECT_EQ(During(2), (Requests{"VScroll 200"}));
    // The mouse may leave the bar sideways while it drags.
    MoveMouse(kVLeft - 200, kVTop + 80);
    EXPECT_EQ(During(1), (Requests{"VScroll 40"}));

    ReleaseLeft();
    Step();
    EXPECT_EQ(m_gui->m_cursor.m_capture, nullptr);
    MoveMouse(kVLeft + 7, kVTop + 150);
    // Once the button is up, moving along the bar must not scroll.
    EXPECT_EQ(During(1), Requests{});
}

TEST_F(ScrollBarTest, HorizontalThumbOfAVeryLongLineStaysLongEnoughToTakeAndReachesTheEnd)
{
    struct ThumbCase {
        const char* what;
        int total, page, position;
        int left, length;  // the left edge relative to the bar's
    };
    // The track is 430 - 2 x 15 = 400 pixels; a lengthened thumb leaves 384 of them to travel,
    // here one pixel for every 1024 units.
    const std::vector<ThumbCase> cases = {
        {"a quarter in view", 800, 200, 0, 15, 100},
        {"a line a thousand pages wide, at its start", 393600, 384, 0, 15, 16},
        {"the same line, half way", 393600, 384, 196608, 15 + 192, 16},
        {"the same line, at its last page", 393600, 384, 393216, 15 + 384, 16},
    };
    for (const ThumbCase& row : cases) {
        SCOPED_TRACE(row.what);
        m_owner.SetHorizontal(row.total, row.page, row.position);
        const HScrollBar& bar = m_owner.m_horizontal;
        EXPECT_EQ(bar.ThumbLeft() - kHLeft, row.left);
        // ThumbRight is the last pixel of the thumb, hence the + 1; ThumbBottom of the vertical
        // bar is one past it.
        EXPECT_EQ(bar.ThumbRight() - bar.ThumbLeft() + 1, row.length);
    }

    // Dragging the short thumb by half the track it travels scrolls half the line.
    m_owner.SetHorizontal(393600, 384, 0);
    // 20 pixels in lies inside the short thumb, which covers 15 to 30. Moving it by 192 pixels at
    // 1024 units each gives 196608.
    PressLeft(kHLeft + 20, kHTop + 7);
    Step();
    MoveMouse(kHLeft + 20 + 192, kHTop + 7);
    EXPECT_EQ(During(2), (Requests{"HScroll 196608"}));
    ReleaseLeft();
    Step();
}

TEST_F(ScrollBarTest, HorizontalArrowsAlwaysAsk30AndTheTrackTheThumbLength)
{
    struct ClickCase {
        const char* what;
        int total, page, position;
        int x;
        const char* expected;
    };
    // The arrows ask for 30 even where only 10 units are left to scroll, as with a total of 50 and
    // a page of 40. The track asks for 99, the distance from the first to the last pixel of a
    // 100-pixel thumb, and not for the page of 200.
    const std::vector<ClickCase> cases = {
        {"left arrow, narrow content", 50, 40, 10, kHLeft + 5, "HScroll -30"},
        {"left arrow, wide content", 100000, 400, 500, kHLeft + 5, "HScroll -30"},
        {"right arrow, narrow content", 50, 40, 0, kHRight - 5, "HScroll 30"},
        {"right arrow, wide content", 100000, 400, 0, kHRight - 5, "HScroll 30"},
        {"track right of the thumb", 800, 200, 0, kHLeft + 300, "HScroll 99"},
        {"track left of the thumb", 800, 200, 400, kHLeft + 100, "HScroll -99"},
    };
    for (const ClickCase& row : cases) {
        SCOPED_TRACE(row.what);
        m_owner.SetHorizontal(row.total, row.page, row.position);
        m_owner.m_requests.clear();
        // Steps two frames of 0.3 s by itself, one of them with the button down, and must still
        // cause a single request.
        Click(row.x, kHTop + 7);
        EXPECT_EQ(m_owner.m_requests, Requests{row.expected});
    }
}

TEST_F(ScrollBarTest, HorizontalThumbDraggedToTheFarRightStops180ShortOfTheTotal)
{
    m_owner.SetHorizontal(800, 200, 0);  // two units a pixel; the thumb at 115..214
    PressLeft(kHLeft + 20, kHTop + 7);
    Step();
    MoveMouse(1000, kHTop + 7);
    // The mouse is far beyond the bar's end, but the position stops at 800 - 180 = 620.
    EXPECT_EQ(During(2), (Requests{"HScroll 620"}));
    MoveMouse(kHLeft + 115, kHTop + 7);
    // The overshoot is not remembered. The mouse is now 95 pixels right of where it was pressed,
    // which stands for position 190, and 190 - 620 = -430.
    EXPECT_EQ(During(1), (Requests{"HScroll -430"}));
    ReleaseLeft();
    Step();
    MoveMouse(kHLeft + 20, kHTop + 7);
    EXPECT_EQ(During(1), Requests{});
}

TEST_F(ScrollBarTest, ButtonsCarryTheirChevrons)
{
    struct ChevronCase {
        const char* what;
        int left, top;  // the button's corner
        std::vector<std::string> picture;  // 9 x 9 from (3, 3): 'k' black, 'c' FrameContrast3
    };
    const std::vector<ChevronCase> cases = {
        {"up", kVLeft, kVTop,
         {".........", ".........", ".........", "....c....", "...ckc...", "..ck.kc..",
          ".ck...kc.", ".........", "........."}},
        {"down", kVLeft, kVBottom - 16,
         {".........", ".........", ".........", ".ck...kc.", "..ck.kc..", "...ckc...",
          "....c....", ".........", "........."}},
        {"left", kHLeft, kHTop,
         {".........", ".....c...", "....ck...", "...ck....", "..ck.....", "...ck....",
          "....ck...", ".....c...", "........."}},
        {"right", kHRight - 15, kHTop,
         {".........", "...c.....", "...kc....", "....kc...", ".....kc..", "....kc...",
          "...kc....", "...c.....", "........."}},
    };
    // These positions keep both thumbs away from the buttons whose pixels are read below.
    m_owner.SetVertical(800, 80, 400);
    m_owner.SetHorizontal(800, 200, 300);
    // The bars are drawn directly and not as part of a frame, so the clip is opened to the whole
    // window first.
    g_windowManager->SetClipRect(0, 0, 800, 600);
    m_owner.m_vertical.Render();
    m_owner.m_horizontal.Render();

    const uint32_t black = PixelValue(Colour{0, 0, 0, 255});
    const uint32_t edge = PixelValue(m_gui->m_colours[GuiColour::FrameContrast3]);
    for (const ChevronCase& row : cases) {
        std::vector<std::string> picture;
        for (int y = 3; y < 12; ++y) {
            std::string line;
            for (int x = 3; x < 12; ++x) {
                const uint32_t pixel = g_backBuffer.GetPixel(row.left + x, row.top + y);
                // Every colour other than the two of the chevron becomes a dot, so the button's
                // own face and edges are not tested here.
                line += pixel == black ? 'k' : pixel == edge ? 'c' : '.';
            }
            picture.push_back(line);
        }
        EXPECT_EQ(picture, row.picture) << row.what;
    }
}

TEST_F(ScrollBarTest, OwnerClosedInTheMiddleOfAThumbDragGivesTheMouseBack)
{
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        {
            // Lives in an inner block so that it is destroyed while its bar still holds the mouse.
            // Both presses land 20 pixels in, which is inside the thumb at position 0.
            ScrollOwner closing;
            closing.m_vertical.SetRect(kVLeft, kVTop, 15, 233);
            closing.m_horizontal.SetRect(kHLeft, kHTop, 430, 15);
            closing.SetVertical(800, 80, 0);
            closing.SetHorizontal(800, 200, 0);
            SetRoot(closing);
            PressLeft(vertical ? kVLeft + 7 : kHLeft + 20, vertical ? kVTop + 20 : kHTop + 7);
            Step();
            ASSERT_NE(m_gui->m_cursor.m_capture, nullptr);
            // The manager must be given another root before the block ends, or the next frame
            // would advance a destroyed widget.
            SetRoot(m_owner);
            m_gui->m_focus = nullptr;
        }
        // The capture must be gone as soon as the owner is, with no frame in between and the
        // button still down.
        EXPECT_EQ(m_gui->m_cursor.m_capture, nullptr);
        ReleaseLeft();
        Step();
    }
}
