#include "gui/profile_window.h"
#include "lib/hi_res_time.h"
#include "lib/profile_section.h"
#include "lib/profiler.h"
#include "platform/back_buffer.h"
#include "support/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kF6 = 117;
double s_now = 1000.0;

TEST(ProfileRow, FiguresFillTheirColumns)
{
    EXPECT_EQ(FormatProfileRow(0, "|", "DocView", 60, 120.0),
              "|DocView                      60 x   2.00 =   120");
    // Two levels down: the marker moves right and the name column narrows to keep the figures
    // in place.
    EXPECT_EQ(FormatProfileRow(2, "+", "Text", 0, 0.0),
              "  +Text                        0 x   0.00 =     0");
    // A name longer than its column is cut: a space still parts it from a six-figure count,
    // and a slow section's average from the "x".
    EXPECT_EQ(FormatProfileRow(2, "|", "DocViewManagerRenderFileList", 123456, 12.0),
              "  |DocViewManagerRenderFi 123456 x   0.00 =    12");
    EXPECT_EQ(FormatProfileRow(0, "|", "Sleep", 6, 991.0),
              "|Sleep                         6 x 165.17 =   991");
}

class ProfileWindowTest : public GuiFixture
{
protected:
    ProfileWindowTest() { m_window.SetRect(300, 100, 330, 100); }

    void ReleaseF6()
    {
        PressKey(kF6);
        m_input->Advance();
        m_input->Advance();
    }

    ProfileWindow m_window{m_gui.get()};
};

TEST_F(ProfileWindowTest, F6ShowsAndHidesItAndSwitchesFlushing)
{
    m_window.Render();
    EXPECT_TRUE(m_window.IsHidden());
    EXPECT_FALSE(g_profiler.m_flushBeforeTiming);

    ReleaseF6();
    m_window.Render();
    EXPECT_FALSE(m_window.IsHidden());
    EXPECT_TRUE(g_profiler.m_flushBeforeTiming);
    // White paper where the window lies.
    EXPECT_EQ(g_backBuffer.Pixels()[101 * 800 + 301], 0xFFFFFFu);

    ReleaseF6();
    m_window.Render();
    EXPECT_TRUE(m_window.IsHidden());
    EXPECT_FALSE(g_profiler.m_flushBeforeTiming);
}

TEST_F(ProfileWindowTest, ClickingARowExpandsItsSection)
{
    double& now = s_now;
    SetHighResClockSourceForTesting([] { return s_now; });
    // Whatever other sections have timed so far is closed and forgotten.
    g_profiler.m_endOfSecond = -1.0;
    g_profiler.Advance();
    g_profiler.ResetHistory();

    // "Outer" has taken time in a closed window; its child "Inner" is not timed yet.
    for (int call = 0; call < 3; ++call) {
        ProfileSection outer("Outer");
        now += 0.001;
        ProfileSection inner("Inner");
        now += 0.001;
    }
    g_profiler.m_endOfSecond = -1.0;
    g_profiler.Advance();
    ProfiledElement* outer = g_profiler.RootElement().FindOrAddChild("Outer");
    ASSERT_FALSE(outer->m_isExpanded);
    ASSERT_EQ(outer->m_historyNumCalls, 3);

    // Rows are 12 pixels apart from top + 10; "Outer" is the first and only row.
    now += 0.9;  // well apart from any earlier click, so not a double click
    PressKey(kF6);
    m_input->Advance();
    PressLeft(350, 100 + 10 + 18);
    m_input->Advance();
    m_window.Render();
    EXPECT_TRUE(outer->m_isExpanded);
    outer->m_isExpanded = false;
    SetHighResClockSourceForTesting(nullptr);
}

}  // namespace
