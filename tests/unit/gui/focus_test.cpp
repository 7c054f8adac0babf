/*
 * Checks which widget holds the keyboard focus in the real main layout after mouse presses, the
 * GuiManager's MoveFocus commands and a "toggleHide" sent to a hidden page. The tests feed input
 * or commands in, step the GUI, then read m_focus, the front tab or the drawn pixels. Each starts
 * with the focus on the document, so a result on another widget means that the focus moved.
 */
#include "gui/gui_manager.h"

#include "unit/gui/main_layout_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main window with a document in "DocContainerInner" above the output window, whose pages
// are the commands and a second page after them.
class FocusTest : public MainLayoutFixture
{
protected:
    FocusTest()
    {
        m_page = Adopt<RecordingWidget>("ProbePage", m_output);
        m_output->AddTab(m_page, "Probe");
        m_gui->SetFocus(m_doc);
        Step();
    }

    // Press and release with their own frames, far enough apart from any other press not to
    // make a double click.
    void Press(MouseButton button, int x, int y)
    {
        // HandleMouseButton takes no position, so the pointer has to be in place before the button
        // goes down.
        MoveMouse(x, y);
        m_input->HandleMouseButton(button, true);
        Step();
        m_input->HandleMouseButton(button, false);
        Step();
    }

    // Owned by the GuiManager through Adopt; this is only a borrowed pointer.
    RecordingWidget* m_page = nullptr;
};

TEST_F(FocusTest, PressesFocusTheFocusableWidgetUnderTheMouseOnly)
{
    Widget& main = Find<Widget>("MainContainer");
    const Widget& docOuter = Find<Widget>("DocContainerOuter");
    const Widget& statusBar = Find<Widget>("StatusBar");
    // Two rows below the first row under the documents: a top of 30 and a height of 400 would give
    // 432. The assertion makes sure that the point hits the main container itself and not one of
    // its children.
    const int gapY = docOuter.m_top + docOuter.m_height + 2;
    ASSERT_EQ(main.GetWidgetAt(400, gapY), &main) << "no gap at y " << gapY;
    struct PressCase {
        const char* what;
        MouseButton button;
        int x, y;
        Widget* focus;
    };
    const int pageX = CentreX(*m_commands);
    const int pageY = CentreY(*m_commands);
    // m_top + m_height is the first row below the output window, so this is the third row from its
    // bottom edge, in the tab strip.
    const int stripY = m_output->m_top + m_output->m_height - 3;
    const std::vector<PressCase> cases = {
        {"commands page", MouseButton::Left, pageX, pageY, m_commands},
        {"tab strip, for the front page", MouseButton::Left, 700, stripY, m_commands},
        {"status bar", MouseButton::Left, CentreX(statusBar), CentreY(statusBar), m_doc},
        {"gap between the documents and the output window", MouseButton::Left, 400, gapY, m_doc},
        {"right button on the commands page", MouseButton::Right, pageX, pageY, m_commands},
        {"middle button on the commands page", MouseButton::Middle, pageX, pageY, m_doc},
    };
    for (const PressCase& item : cases) {
        SCOPED_TRACE(item.what);
        // Resetting for each row keeps an earlier press from deciding the result: a row that
        // expects m_doc shows that its press left the focus alone.
        m_gui->SetFocus(m_doc);
        Press(item.button, item.x, item.y);
        EXPECT_EQ(m_gui->m_focus, item.focus);
    }
}

TEST_F(FocusTest, SecondPressOfADoubleClickDoesNotMoveTheFocus)
{
    const Widget& statusBar = Find<Widget>("StatusBar");
    // The first press lands on the status bar, which takes no focus, so m_commands could only get
    // it from the second press, two steps of 0.05 later.
    PressLeft(CentreX(statusBar), CentreY(statusBar));
    Step(0.05);
    ReleaseLeft();
    Step(0.05);
    PressLeft(CentreX(*m_commands), CentreY(*m_commands));
    Step(0.05);
    ReleaseLeft();
    Step(0.05);
    EXPECT_EQ(m_gui->m_focus, m_doc);

    // The same spot does take the focus on an ordinary click, so the result above comes from the
    // timing of the presses and not from the place.
    Click(CentreX(*m_commands), CentreY(*m_commands));
    EXPECT_EQ(m_gui->m_focus, m_commands);
}

TEST_F(FocusTest, FocusCommandsMoveToTheNeighbourOrLeaveTheFocus)
{
    struct MoveCase {
        const char* what;
        Widget* focused;
        int front;
        const char* command;
        Widget* focus;
        int expectedFront;
    };
    // The pages in order: search results, Python output, the settings, the commands, the probe.
    Widget* results = &Find<Widget>("SearchResultsView");
    Widget* settings = &Find<Widget>("SettingsView");
    const int commands = m_output->IndexOf(m_commands);
    const int probe = m_output->IndexOf(m_page);
    // The table below writes these two positions as plain 0 and 2, so a changed page order stops
    // the test here.
    ASSERT_EQ(m_output->IndexOf(results), 0);
    ASSERT_EQ(m_output->IndexOf(settings), 2);
    const std::vector<MoveCase> cases = {
        {"down from the document", m_doc, commands, "MoveFocusDown", m_commands, commands},
        {"up from the commands", m_commands, commands, "MoveFocusUp", m_doc, commands},
        {"up from the document, nothing above", m_doc, commands, "MoveFocusUp", m_doc, commands},
        {"right from the commands to the next page", m_commands, commands, "MoveFocusRight",
         m_page, probe},
        {"left from the last page", m_page, probe, "MoveFocusLeft", m_commands, commands},
        {"left from the commands to the page before", m_commands, commands, "MoveFocusLeft",
         settings, 2},
        {"left from the first page, nothing beside", results, 0, "MoveFocusLeft", results, 0},
        {"right from the document, nothing beside", m_doc, commands, "movefocusright", m_doc,
         commands},
    };
    for (const MoveCase& item : cases) {
        SCOPED_TRACE(item.what);
        // The page comes forward before it gets the focus, so that a focused page is the one
        // showing when the command is sent.
        m_output->SetForeground(item.front);
        Step();
        m_gui->SetFocus(item.focused);
        // Send gives "(null)" for a null result, which is expected whether or not the focus moves;
        // only the two checks after it tell the cases apart.
        EXPECT_EQ(Send("Keyboard", "GuiManager", item.command), "(null)");
        EXPECT_EQ(m_gui->m_focus, item.focus);
        EXPECT_EQ(m_output->GetForeground(), item.expectedFront);
    }
}

TEST_F(FocusTest, FocusBoxFollowsTheFocusWhileTheWindowHasTheKeyboard)
{
    // Samples two opposite corners just outside the widget and the frame one pixel further out. A
    // widget at 10,20 of size 100x50 is read at 9,19 and 110,70 for the box and at 8,18 for the
    // frame.
    const auto boxed = [this](const Widget& widget) {
        return Pixel(widget.m_left - 1, widget.m_top - 1) == Value(GuiColour::FocusBox) &&
               Pixel(widget.m_left + widget.m_width, widget.m_top + widget.m_height) ==
                   Value(GuiColour::FocusBox) &&
               Pixel(widget.m_left - 2, widget.m_top - 2) == Value(GuiColour::FrameContrast3);
    };
    // The pixels come from the back buffer, so a frame must be drawn after each change before
    // boxed can see it.
    Step(0.3, true);
    EXPECT_TRUE(boxed(*m_doc));
    EXPECT_FALSE(boxed(*m_commands));

    Send("Keyboard", "GuiManager", "MoveFocusDown");
    Step(0.3, true);
    EXPECT_FALSE(boxed(*m_doc));
    EXPECT_TRUE(boxed(*m_commands));

    m_input->HandleFocus(false);
    Step(0.3, true);
    EXPECT_FALSE(boxed(*m_commands));
    // Nothing sets the focus again here, so the box coming back on the commands shows that the
    // focus outlasted the loss of the keyboard.
    m_input->HandleFocus(true);
    Step(0.3, true);
    EXPECT_TRUE(boxed(*m_commands));
}

TEST_F(FocusTest, ToggleHideOnAHiddenPageBringsItsTabForward)
{
    struct HiddenCase {
        const char* what;
        bool outputHidden;
    };
    const HiddenCase cases[] = {{"page hidden", false}, {"output window hidden too", true}};
    for (const HiddenCase& item : cases) {
        SCOPED_TRACE(item.what);
        // Another page in front means that the probe's tab has to be brought forward, not just
        // unhidden.
        m_output->SetForeground(0);
        m_page->Hide();
        if (item.outputHidden) {
            m_output->Hide();
        }
        Step();

        // RecordingWidget hands the command to Widget::HandleCommand and returns g_nothing when
        // that answers null.
        EXPECT_EQ(Send("Test", "ProbePage", "toggleHide"), "nothing");
        EXPECT_FALSE(m_page->IsHidden());
        EXPECT_FALSE(m_output->IsHidden());
        EXPECT_EQ(m_output->GetForegroundPage(), m_page);
        Step();
        EXPECT_EQ(m_gui->GetWidgetAt(CentreX(*m_output), CentreY(*m_output)), m_page);
        // Set directly so that the second row starts from the same state, whatever "toggleHide"
        // left behind.
        m_page->m_hiddenState = HiddenState::Shown;
    }
}

}  // namespace
