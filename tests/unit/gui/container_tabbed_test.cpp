/*
 * Builds a tabbed container over three pages and checks which page is in front after clicks, focus
 * moves, shows and restarts, and that this page alone is hit, advanced and drawn. The pages are
 * fixture members used again by each container made over them, while m_history carries the front
 * index from one container to the next. Most tests make the container the root and run a Step
 * before using its layout; others place it with SetRect and call it directly.
 */
#include "gui/container_tabbed.h"

#include "command/command_result.h"
#include "gui/container_vertical.h"
#include "lib/debug_utils.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/message_dialog.h"

#include "unit/gui/paced_gui_fixture.h"
#include "unit/gui/probe_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "OutputWindow" as the main layout makes it: three pages, the last titled by its name.
class ContainerTabbedTest : public PacedGuiFixture
{
protected:
    ContainerTabbedTest()
    {
        // The filter already names m_settings as its parent; this adds the link downwards, which a
        // search from the root needs to find it.
        m_settings.AddChild(&m_filter);
        MakeOutputWindow();
    }

    ~ContainerTabbedTest() override
    {
        // Queued answers and the silencing flag are global, so what one test leaves behind would
        // change how the next one meets an error dialog.
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // May be called again within a test to stand for a restart: the old container is destroyed and
    // the new one takes its front page from the stored index.
    void MakeOutputWindow()
    {
        m_tabbed = std::make_unique<ContainerTabbed>("OutputWindow", nullptr);
        m_tabbed->AddTab(&m_results, "Search results");
        m_tabbed->AddTab(&m_python, "Python");
        m_tabbed->AddTab(&m_settings, nullptr);
        for (Widget* page : m_pages) {
            // The pages exist before the container does, and a page used again would still point
            // at the destroyed one.
            page->m_parent = m_tabbed.get();
        }
    }

    // Calls the widget directly rather than through the command sender, so the receiver need not
    // be registered.
    void Command(Widget& receiver, const char* command)
    {
        OwnedCommandResult(receiver.HandleCommand("test", command, nullptr));
    }

    std::unique_ptr<ContainerTabbed> m_tabbed;
    ProbeWidget m_results{"SearchResultsView", 20, 20};
    ProbeWidget m_python{"PythonOutput", 20, 20};
    ContainerVertical m_settings{"SettingsView", nullptr, 20, 20};
    Widget m_filter{"SettingsFilter", &m_settings, 20, 20};
    // In tab order, so that an index into this list is also a foreground index.
    std::vector<Widget*> m_pages{&m_results, &m_python, &m_settings};
};

}  // namespace

TEST_F(ContainerTabbedTest, ClickedTabComesToTheFrontAndStaysThereAfterARestart)
{
    SetRoot(*m_tabbed);
    Step();
    EXPECT_EQ(m_tabbed->GetForeground(), 0);
    EXPECT_STREQ(m_tabbed->GetTab(2).m_title, "SettingsView");

    const ContainerTabbed::Tab& python = m_tabbed->GetTab(1);
    // One pixel past the tab's last outlined pixel in both directions, which still counts as a
    // click on this tab.
    Click(python.m_x + python.m_width, python.m_y + python.m_height);
    EXPECT_EQ(m_tabbed->GetForegroundPage(), &m_python);
    // The index is stored as soon as the tab is clicked. The default of -1 would show that nothing
    // had been stored.
    EXPECT_EQ(m_history->GetInt("OutputWindowForegroundWidgetIndex", -1), 1);

    // The root points at the container that MakeOutputWindow is about to destroy, so it is cleared
    // first.
    m_gui->m_root = nullptr;
    RestartWidgetHistory();
    MakeOutputWindow();
    EXPECT_EQ(m_tabbed->GetForegroundPage(), &m_python);
}

TEST_F(ContainerTabbedTest, StoredFrontIndexThatNamesNoPageGivesTheFirstPageTheFront)
{
    struct StoredCase {
        int stored;
        Widget* front;
    };
    // With three pages, 2 is the last valid index, 3 the first one past the end, and -7 stands for
    // the negative ones.
    const std::vector<StoredCase> cases = {
        {2, &m_settings},
        {3, &m_results},
        {-7, &m_results},
    };
    for (const StoredCase& row : cases) {
        SCOPED_TRACE(row.stored);
        m_history->SetInt("OutputWindowForegroundWidgetIndex", row.stored);
        MakeOutputWindow();
        SetRoot(*m_tabbed);
        Step();
        EXPECT_EQ(m_tabbed->GetForegroundPage(), row.front);
        // The tab strip answers with the front page, so this also shows that hits follow the
        // corrected index.
        EXPECT_EQ(m_tabbed->GetWidgetAt(400, 590), row.front);  // on the tab strip
    }
}

TEST_F(ContainerTabbedTest, MovingTheFocusSidewaysStepsThroughThePages)
{
    struct FocusCase {
        const char* what;
        int focused;
        int front;
        const char* command;
        int expectedFocus;
        int expectedFront;
    };
    // The last row keeps focus and front apart: with page 2 focused and page 0 in front, going
    // left leads to page 1, so the step counts from the focused page.
    const std::vector<FocusCase> cases = {
        {"left from the second page", 1, 1, "MoveFocusLeft", 0, 0},
        {"right from the first page", 0, 0, "MoveFocusRight", 1, 1},
        {"right from the last page finds nothing beyond", 2, 2, "MoveFocusRight", 2, 2},
        {"left from the first page finds nothing beyond", 0, 0, "MoveFocusLeft", 0, 0},
        {"left from a page behind the front one", 2, 0, "MoveFocusLeft", 1, 1},
    };
    SetRoot(*m_tabbed);
    for (const FocusCase& row : cases) {
        SCOPED_TRACE(row.what);
        m_tabbed->SetForeground(row.front);
        Step();
        m_gui->m_focus = m_pages[static_cast<size_t>(row.focused)];
        Command(*m_gui, row.command);
        EXPECT_EQ(m_gui->m_focus, m_pages[static_cast<size_t>(row.expectedFocus)]);
        EXPECT_EQ(m_tabbed->GetForeground(), row.expectedFront);
    }
}

TEST_F(ContainerTabbedTest, ShowingAWidgetOnAPageShowsTheContainerWithThatPageInFront)
{
    struct ShowCase {
        const char* name;
        HiddenState container;
        int front;
        HiddenState filter;
    };
    // A widget inside a page brings up the container and its page, a name matches whatever its
    // case, and showing the container alone leaves the front page and the hidden filter as they
    // were. An unknown name changes nothing.
    const std::vector<ShowCase> cases = {
        {"SettingsFilter", HiddenState::Reshown, 2, HiddenState::Reshown},
        {"outputwindow", HiddenState::Reshown, 0, HiddenState::Hidden},
        {"Nowhere", HiddenState::Hidden, 0, HiddenState::Hidden},
    };
    SetRoot(*m_tabbed);
    for (const ShowCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts from page 0, so a front of 2 afterwards can only come from Show.
        m_tabbed->SetForeground(0);
        m_tabbed->Hide();
        m_filter.Hide();
        m_gui->Show(row.name);
        EXPECT_EQ(m_tabbed->m_hiddenState, row.container);
        EXPECT_EQ(m_tabbed->GetForeground(), row.front);
        EXPECT_EQ(m_filter.m_hiddenState, row.filter);
    }

    // toggleHide on the hidden widget itself takes the same way down from the root.
    m_tabbed->Hide();
    m_filter.Hide();
    Command(m_filter, "toggleHide");
    EXPECT_EQ(m_tabbed->m_hiddenState, HiddenState::Reshown);
    EXPECT_EQ(m_tabbed->GetForegroundPage(), &m_settings);
    // A stored 0 means not hidden; the default of -1 tells it apart from no entry.
    EXPECT_EQ(m_history->GetInt("SettingsFilterHidden", -1), 0);
}

TEST_F(ContainerTabbedTest, HidingTheContainerTakesTheFocusOffItsFrontPage)
{
    Widget doc("DocView", nullptr, 20, 20);
    Widget other("Other", nullptr, 20, 20);
    m_gui->m_currentDocView = [&doc] { return &doc; };
    struct RescueCase {
        Widget* focused;
        Widget* expected;
    };
    // The first page is in front and loses the focus to the document. A widget outside the
    // container keeps it.
    const std::vector<RescueCase> cases = {
        {&m_results, &doc},
        {&other, &other},
    };
    for (const RescueCase& row : cases) {
        SCOPED_TRACE(row.focused->GetName());
        m_gui->m_focus = row.focused;
        Command(*m_tabbed, "toggleHide");
        EXPECT_TRUE(m_tabbed->IsHidden());
        EXPECT_EQ(m_gui->m_focus, row.expected);
        // Shown again by hand, because the next round's toggleHide would otherwise show the
        // container instead of hiding it.
        m_tabbed->m_hiddenState = HiddenState::Shown;
    }
}

TEST_F(ContainerTabbedTest, OnlyTheFrontPageIsHitAndTheStripAnswersForIt)
{
    m_tabbed->SetForeground(1);
    m_tabbed->SetRect(4, 4, 792, 200);
    ContainerTabbed empty("Empty", nullptr);
    empty.SetRect(4, 4, 792, 200);
    struct HitCase {
        const char* what;
        ContainerTabbed* container;
        bool hidden;
        int y;
        Widget* expected;
    };
    // The container covers y from 4 to 203, so 200 is still on the strip and 204 is the first line
    // below. Without pages the strip has no page to answer for it and gives null.
    const std::vector<HitCase> cases = {
        {"page area", m_tabbed.get(), false, 100, &m_python},
        {"tab strip", m_tabbed.get(), false, 200, &m_python},
        {"below the container", m_tabbed.get(), false, 204, nullptr},
        {"hidden container", m_tabbed.get(), true, 100, nullptr},
        {"no pages", &empty, false, 200, nullptr},
    };
    for (const HitCase& row : cases) {
        SCOPED_TRACE(row.what);
        row.container->m_hiddenState = row.hidden ? HiddenState::Hidden : HiddenState::Shown;
        EXPECT_EQ(row.container->GetWidgetAt(400, row.y), row.expected);
    }
}

TEST_F(ContainerTabbedTest, FrontPageAloneAdvancesAndDrawsAboveTheStrip)
{
    m_tabbed->SetForeground(1);
    SetRoot(*m_tabbed);
    Step(0.3, true);
    EXPECT_EQ(m_python.m_advances, 1);
    EXPECT_EQ(m_python.m_renders, 1);
    // Adding the two counters of a page behind gives zero only if neither has moved.
    EXPECT_EQ(m_results.m_advances + m_results.m_renders, 0);
    // The clip ends at 4 + 574 = 578, above the strip, so the page cannot draw over the tabs.
    EXPECT_EQ(std::vector<int>(m_python.m_clip, m_python.m_clip + 4),
              (std::vector<int>{4, 4, 792, 574}));

    // The front tab is outlined in the focus-box colour, the others are not.
    const uint32_t focusBox = PixelValue(m_gui->m_colours[GuiColour::FocusBox]);
    const ContainerTabbed::Tab& front = m_tabbed->GetTab(1);
    const ContainerTabbed::Tab& behind = m_tabbed->GetTab(0);
    EXPECT_EQ(g_backBuffer.GetPixel(front.m_x, front.m_y), focusBox);
    // The opposite corner: the last pixel inside the tab is at its position plus its size minus
    // one.
    EXPECT_EQ(g_backBuffer.GetPixel(front.m_x + front.m_width - 1, front.m_y + front.m_height - 1),
              focusBox);
    EXPECT_NE(g_backBuffer.GetPixel(behind.m_x, behind.m_y), focusBox);

    m_tabbed->Hide();
    Step(0.3, true);
    // The count is still 1 after a second Step, so a hidden container does not advance its front
    // page.
    EXPECT_EQ(m_python.m_advances, 1);
}

TEST_F(ContainerTabbedTest, DrawingAContainerOf40PixelsOrLessIsASeriousError)
{
    struct HeightCase {
        int height;
        bool fires;
    };
    // The two sides of the limit: 40 still raises the error, 41 no longer does.
    for (const HeightCase row : {HeightCase{40, true}, HeightCase{41, false}}) {
        SCOPED_TRACE(row.height);
        // Answers No to the question about quitting, so the test carries on. At height 41 the
        // answer goes unused and is cleared below.
        QueueMessageDialogAnswer(ResultNo);
        m_tabbed->SetRect(4, 4, 300, row.height);
        m_tabbed->Render();
        const auto shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), row.fires ? 1u : 0u);
        if (row.fires) {
            EXPECT_EQ(shown[0].text, "ContainerTabbed to short\nDo you want to quit?");
        }
        ClearMessageDialogAnswers();
        // Reset after each height, since a flag left set could keep a later error from showing its
        // dialog.
        g_releaseAssertsSilenced = false;
    }
}
