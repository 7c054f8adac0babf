#include "gui/gui_manager.h"
#include "support/gui_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTest = GuiFixture;

TEST_F(WidgetTest, HiddenStateSurvivesARestart)
{
    {
        Widget panel("Panel", nullptr, 10, 10);
        EXPECT_FALSE(panel.IsHidden());
        panel.ToggleHidden();
        EXPECT_TRUE(panel.IsHidden());
    }
    RestartWidgetHistory();
    Widget panel("PANEL", nullptr, 10, 10);  // names compare ignoring case
    EXPECT_TRUE(panel.IsHidden());
    EXPECT_FALSE(panel.ContainsPoint(0, 0));
}

TEST_F(WidgetTest, ToggleHideShowsThroughTheGuiManagerOnceAPass)
{
    auto* panel = m_gui->Adopt(std::make_unique<Widget>("Panel", m_gui.get(), 10, 10));
    m_gui->m_root = panel;
    panel->Hide();

    // "toggleHide" on a hidden widget asks the GuiManager to show it; the second request in
    // the same pass finds it Reshown and does nothing.
    EXPECT_NE(panel->HandleCommand("test", "TOGGLEHIDE", nullptr), nullptr);
    EXPECT_EQ(panel->m_hiddenState, HiddenState::Reshown);
    panel->HandleCommand("test", "toggleHide", nullptr);
    EXPECT_EQ(panel->m_hiddenState, HiddenState::Reshown);
    EXPECT_EQ(m_history->GetInt("PanelHidden", -1), 0);
    EXPECT_EQ(panel->HandleCommand("test", "Unknown", nullptr), nullptr);
}

TEST_F(WidgetTest, ContainsPointIncludesTheTopLeftEdgesOnly)
{
    Widget panel("Panel", nullptr, 10, 5);
    panel.SetRect(100, 50, 10, 5);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{100, 50, true}, {109, 54, true}, {110, 50, false}, {100, 55, false}, {99, 52, false}};
    for (const auto& item : cases) {
        EXPECT_EQ(panel.ContainsPoint(item.x, item.y), item.inside) << item.x << "," << item.y;
    }
}

using GuiManagerTest = GuiFixture;

TEST_F(GuiManagerTest, AChangedWindowGeometryIsRecordedAndAMinimisedOneKeepsTheLayout)
{
    auto* root = m_gui->Adopt(std::make_unique<Widget>("MainContainer", m_gui.get(), 20, 20));
    m_gui->m_root = root;

    Frame();
    EXPECT_EQ(m_history->GetInt("MainWindowWidth", -1), 800);
    EXPECT_EQ(m_history->GetInt("MainWindowHeight", -1), 600);
    EXPECT_EQ(root->m_left, 4);
    EXPECT_EQ(root->m_top, 4);
    EXPECT_EQ(root->m_width, 792);
    EXPECT_EQ(root->m_height, 592);

    // An unchanged geometry writes nothing.
    m_history->SetInt("MainWindowWidth", 1);
    Frame();
    EXPECT_EQ(m_history->GetInt("MainWindowWidth", -1), 1);

    // A window 100 pixels high or less is taken for minimised.
    m_windows->m_height = 100;
    Frame();
    EXPECT_EQ(root->m_height, 592);
    EXPECT_EQ(m_history->GetInt("MainWindowHeight", -1), 600);
}

TEST_F(GuiManagerTest, ExitBecomesTheQuitFlagAtTheNextAdvanceAndStays)
{
    EXPECT_EQ(m_gui->HandleCommand("test", "exit", nullptr), nullptr);
    EXPECT_FALSE(m_gui->m_quit);
    Frame();
    EXPECT_TRUE(m_gui->m_quit);
    // A quit taken by a nested pass (a live resize runs one) is not undone by the pass around
    // it.
    Frame();
    EXPECT_TRUE(m_gui->m_quit);
}

TEST_F(GuiManagerTest, ModalWidgetHoldsTheFocusAndGivesItBack)
{
    Widget panel("Panel", m_gui.get(), 10, 10);
    Widget dialog("ModalDialog", m_gui.get(), 10, 10);
    m_gui->SetFocus(&panel);
    m_gui->SetModal(&dialog);
    EXPECT_EQ(m_gui->m_focus, &dialog);
    // The modal widget is out of the tree but reachable by name through the focus.
    EXPECT_EQ(m_gui->GetWidgetByName("modaldialog"), &dialog);
    m_gui->SetModal(nullptr);
    EXPECT_EQ(m_gui->m_focus, &panel);
    EXPECT_EQ(m_gui->m_modal, nullptr);
}

}  // namespace
