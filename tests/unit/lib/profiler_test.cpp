#include "lib/profiler.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/profile_section.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Binary fractions of a second throughout, so sums of times stay exact.
double g_fakeSeconds = 0.0;

double FakeClock()
{
    return g_fakeSeconds;
}

// Installed before the profiler is built, so that its first window closes at 1.0.
class FakeClockInstalled
{
public:
    FakeClockInstalled()
    {
        g_fakeSeconds = 100.0;
        SetHighResClockSourceForTesting(FakeClock);
        GetHighResTime();  // the origin: the clock reads 0 from here
    }
    ~FakeClockInstalled() { SetHighResClockSourceForTesting(nullptr); }
    FakeClockInstalled(const FakeClockInstalled&) = delete;
    FakeClockInstalled& operator=(const FakeClockInstalled&) = delete;
};

std::vector<std::string> ChildNames(const ProfiledElement& element)
{
    std::vector<std::string> names;
    const auto& children = element.Children();
    for (int slot = children.OrderedFirst(); slot != -1; slot = children.OrderedNext(slot)) {
        names.emplace_back(children.GetData(slot)->Name());
    }
    return names;
}

class ProfilerTest : public testing::Test
{
protected:
    ProfilerTest()
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
    ~ProfilerTest() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // A section that lasts `seconds`, with `inside` run in the middle of it.
    void Section(const char* tag, double seconds, const std::function<void()>& inside = {})
    {
        ProfileSection section(tag, m_profiler);
        g_fakeSeconds += seconds;
        if (inside) {
            inside();
        }
    }

    ProfiledElement* Child(ProfiledElement& parent, const char* tag)
    {
        return parent.Children().GetData(tag, nullptr);
    }

    void AdvanceTo(double clock)
    {
        g_fakeSeconds = 100.0 + clock;
        m_profiler.Advance();
    }

    FakeClockInstalled m_clock;
    Profiler m_profiler;
    ProfiledElement& m_root = m_profiler.RootElement();
};

}  // namespace

TEST_F(ProfilerTest, NestedSectionsBuildOneElementPerTagAndPlaceAndReturnToTheParent)
{
    ProfiledElement* render = nullptr;
    ProfiledElement* flip = nullptr;
    {
        ProfileSection outer("Render", m_profiler);
        render = m_profiler.CurrentElement();
        {
            ProfileSection inner("Flip", m_profiler);
            flip = m_profiler.CurrentElement();
        }
        EXPECT_EQ(m_profiler.CurrentElement(), render);
    }
    EXPECT_EQ(m_profiler.CurrentElement(), &m_root);
    EXPECT_STREQ(render->Name(), "Render");
    EXPECT_EQ(render->Parent(), &m_root);
    EXPECT_EQ(flip->Parent(), render);
    EXPECT_EQ(m_root.Parent(), nullptr);
    EXPECT_STREQ(m_root.Name(), "Root");

    // The same tag in the same place is the same element; under another parent it is another.
    Section("Render", 0.0, [&] { Section("Flip", 0.0); });
    Section("Sleep", 0.0, [&] { Section("Flip", 0.0); });
    EXPECT_EQ(ChildNames(m_root), (std::vector<std::string>{"Render", "Sleep"}));
    EXPECT_EQ(Child(*render, "Flip"), flip);
    EXPECT_NE(Child(*Child(m_root, "Sleep"), "Flip"), flip);
}

TEST_F(ProfilerTest, ChildrenAreListedInCaseBlindTagOrder)
{
    // A case-sensitive order would put "Render" before "flip"; insertion order is different again.
    for (const char* tag : {"sleep", "Render", "flip", "GuiManagerAdvance"}) {
        Section(tag, 0.0);
    }
    EXPECT_EQ(ChildNames(m_root),
              (std::vector<std::string>{"flip", "GuiManagerAdvance", "Render", "sleep"}));
}

TEST_F(ProfilerTest, SectionUnderACollapsedElementIsMadeButTimedOnlyOnceExpanded)
{
    auto frame = [&] { Section("Render", 0.5, [&] { Section("Text", 0.25); }); };
    frame();
    ProfiledElement* render = Child(m_root, "Render");
    ProfiledElement* text = Child(*render, "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(render->m_isExpanded);
    EXPECT_EQ(render->m_currentNumCalls, 1);
    EXPECT_EQ(render->m_currentTotalTime, 0.75);
    EXPECT_EQ(text->m_currentNumCalls, 0);
    EXPECT_EQ(text->m_currentTotalTime, 0.0);

    render->m_isExpanded = true;
    frame();
    Section("Render", 0.0, [&] { Section("Text", 0.0625); });
    EXPECT_EQ(text->m_currentNumCalls, 2);
    EXPECT_EQ(text->m_currentTotalTime, 0.3125);
    EXPECT_EQ(text->m_longest, 0.25);
    EXPECT_EQ(text->m_shortest, 0.0625);
    EXPECT_EQ(render->m_currentNumCalls, 3);
}

// Regression: the profile window expands an element while a section below it is still open (it
// draws from inside "Render"). The child's call began untimed, so it has no start to measure
// from; charging it from an older start would put seconds into one frame and into its longest.
TEST_F(ProfilerTest, ExpandingAnElementMidCallDoesNotChargeTheOpenChild)
{
    Section("Render", 0.0, [&] { Section("GuiManagerRender", 0.0); });
    ProfiledElement* render = Child(m_root, "Render");
    ProfiledElement* gui = Child(*render, "GuiManagerRender");
    render->m_isExpanded = true;
    Section("Render", 0.0, [&] { Section("GuiManagerRender", 0.25); });
    render->m_isExpanded = false;

    g_fakeSeconds += 0.5;
    Section("Render", 0.0, [&] {
        Section("GuiManagerRender", 0.125, [&] { render->m_isExpanded = true; });
    });
    EXPECT_EQ(gui->m_currentNumCalls, 1);
    EXPECT_EQ(gui->m_currentTotalTime, 0.25);
    EXPECT_EQ(gui->m_longest, 0.25);
}

TEST_F(ProfilerTest, AdvanceClosesTheWindowOnTimeAndMovesCurrentToLastToHistory)
{
    ProfiledElement* render = nullptr;
    auto frame = [&](double renderTime, double flipTime) {
        Section("Render", renderTime, [&] { Section("Flip", flipTime); });
        render = Child(m_root, "Render");
    };
    frame(0.125, 0.0);
    render->m_isExpanded = true;
    ProfiledElement* flip = Child(*render, "Flip");

    frame(0.0, 0.125);  // Render 1 + 1 calls, 0.25 s; Flip 1 call, 0.125 s
    AdvanceTo(1.0);      // not yet over
    EXPECT_EQ(render->m_currentNumCalls, 2);
    EXPECT_EQ(render->m_lastNumCalls, 0);
    EXPECT_EQ(render->m_historyNumFrames, 0.0);

    AdvanceTo(1.25);
    EXPECT_EQ(m_profiler.m_lengthOfLastSecond, 1.25);
    EXPECT_EQ(m_profiler.m_endOfSecond, 2.25);
    struct Expected {
        ProfiledElement* element;
        int lastCalls;
        double lastTime;
    };
    for (const Expected& row : {Expected{render, 2, 0.25}, Expected{flip, 1, 0.125}}) {
        SCOPED_TRACE(row.element->Name());
        EXPECT_EQ(row.element->m_currentNumCalls, 0);
        EXPECT_EQ(row.element->m_currentTotalTime, 0.0);
        EXPECT_EQ(row.element->m_lastNumCalls, row.lastCalls);
        EXPECT_EQ(row.element->m_lastTotalTime, row.lastTime);
        EXPECT_EQ(row.element->m_historyNumCalls, row.lastCalls);
        EXPECT_EQ(row.element->m_historyTotalTime, row.lastTime);
        EXPECT_EQ(row.element->m_historyNumFrames, 1.0);
    }
    EXPECT_EQ(m_root.m_historyNumFrames, 1.0);

    // The second window: last holds only it, history both.
    frame(0.0, 0.5);
    AdvanceTo(2.25);  // not yet over: the first window is still the last
    EXPECT_EQ(render->m_lastNumCalls, 2);
    EXPECT_EQ(render->m_currentNumCalls, 1);
    AdvanceTo(2.75);
    EXPECT_EQ(m_profiler.m_lengthOfLastSecond, 1.5);
    EXPECT_EQ(flip->m_lastNumCalls, 1);
    EXPECT_EQ(flip->m_lastTotalTime, 0.5);
    EXPECT_EQ(flip->m_historyNumCalls, 2);
    EXPECT_EQ(flip->m_historyTotalTime, 0.625);
    EXPECT_EQ(flip->m_historyNumFrames, 2.0);
    EXPECT_EQ(render->m_historyNumCalls, 3);
    EXPECT_EQ(render->m_historyTotalTime, 0.75);
}

TEST_F(ProfilerTest, ResetHistoryClearsEveryLevelAndKeepsTheLastWindow)
{
    Section("Render", 0.25, [&] { Section("Flip", 0.0); });
    ProfiledElement* render = Child(m_root, "Render");
    render->m_isExpanded = true;
    Section("Render", 0.25, [&] { Section("Flip", 0.125); });
    AdvanceTo(1.5);

    m_profiler.ResetHistory();
    for (ProfiledElement* element : {&m_root, render, Child(*render, "Flip")}) {
        SCOPED_TRACE(element->Name());
        EXPECT_EQ(element->m_historyTotalTime, 0.0);
        EXPECT_EQ(element->m_historyNumCalls, 0);
        EXPECT_EQ(element->m_historyNumFrames, 0.0);
        EXPECT_EQ(element->m_shortest, std::numeric_limits<double>::max());
        EXPECT_EQ(element->m_longest, 2.2250738585072014e-308);
    }
    EXPECT_EQ(render->m_lastNumCalls, 2);

    // Shortest and longest start again from the next call.
    Section("Render", 0.0625);
    EXPECT_EQ(render->m_shortest, 0.0625);
    EXPECT_EQ(render->m_longest, 0.0625);
}

TEST_F(ProfilerTest, MaxChildHistoryTimeIsPerWindowOfTheFirstChild)
{
    EXPECT_EQ(m_root.GetMaxChildHistoryTime(), 0.0);  // no children
    Section("Render", 0.5);
    Section("Flip", 0.25);
    EXPECT_EQ(m_root.GetMaxChildHistoryTime(), 0.0);  // no window closed: not 0/0
    AdvanceTo(1.5);
    Section("Render", 0.25);
    AdvanceTo(2.75);
    // Render holds the most (0.75 s); Flip, first in tag order, has seen two windows.
    EXPECT_EQ(m_root.GetMaxChildHistoryTime(), 0.375);
}

TEST_F(ProfilerTest, FlushCompletesPendingDrawingBeforeEachReadingInsideAFrame)
{
    // Drawing is queued, and takes its time when flushed.
    static double pendingDrawing = 0.0;
    static int flushes = 0;
    m_profiler.m_flushDrawing = [] {
        g_fakeSeconds += pendingDrawing;
        pendingDrawing = 0.0;
        ++flushes;
    };
    struct Case {
        bool flush;
        bool insideFrame;
        int expectedFlushes;
        double expectedText;
    };
    const Case cases[] = {
        {true, true, 2, 0.25},  // the drawing queued inside "Text" is charged to it
        {true, false, 0, 0.0},
        {false, true, 0, 0.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flush " << row.flush << ", inside frame " << row.insideFrame);
        Profiler profiler;
        profiler.m_flushDrawing = m_profiler.m_flushDrawing;
        profiler.m_flushBeforeTiming = row.flush;
        profiler.m_insideRenderFrame = row.insideFrame;
        flushes = 0;
        pendingDrawing = 0.5;  // drawn before "Text" opened: not its own
        {
            ProfileSection section("Text", profiler);
            pendingDrawing = 0.25;
        }
        EXPECT_EQ(flushes, row.expectedFlushes);
        EXPECT_EQ(profiler.RootElement().Children().GetData("Text", nullptr)->m_currentTotalTime,
                  row.expectedText);
    }
}

TEST_F(ProfilerTest, MisuseRaisesTheFatalAssertionAndGoesOnWhenAnsweredNo)
{
    struct Case {
        const char* name;
        std::function<void(Profiler&)> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"root collapsed",
         [](Profiler& profiler) {
             profiler.RootElement().m_isExpanded = false;
             ProfileSection section("Render", profiler);
         },
         "Profiler root element has been un-expanded\nDo you want to quit?"},
        // The root has no parent to return to.
        {"end without start", [](Profiler& profiler) { profiler.EndProfile(); },
         "Profiler section ended without being started\nDo you want to quit?"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g_releaseAssertsSilenced = false;
        QueueMessageDialogAnswer(ResultNo);
        Profiler profiler;
        row.misuse(profiler);

        const auto shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Serious Error");
        EXPECT_EQ(shown[0].text, row.message);
        EXPECT_EQ(profiler.CurrentElement(), &profiler.RootElement());
    }
}
