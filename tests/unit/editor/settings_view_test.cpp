// The settings page as a user drives it: the rows it lists, selecting and editing with clicks
// and Enter, and how far each way of scrolling may go.

#include "command/command_result.h"
#include "command/command_sender.h"
#include "editor/highlighter_language.h"
#include "editor/settings_view.h"
#include "gui/edit_box.h"
#include "gui/status_bar.h"
#include "lib/key_codes.h"
#include "platform/font.h"

#include "unit/editor/doc_view_manager_fixture.h"
#include "unit/gui/shipped_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

// Each test starts with the settings page shown and focused and with one language, Tester,
// registered. Bases are constructed in the order listed, so the shipped keys are in place before
// the editor fixture is built.
class SettingsViewTest : protected ShippedKeys, public DocViewManagerTest
{
protected:
    SettingsViewTest()
    {
        // The file gives a TabSize and no other setting, so one language row has a value from it
        // and the others have none.
        const std::string syntax =
            File("tester.syntax", "LanguageName Tester\nFilenamePattern *.tst\nTabSize 8\nEndMarker\n");
        auto language = std::make_unique<HighlighterLanguage>();
        // An ASSERT cannot be used in a constructor, because it returns from the function.
        EXPECT_TRUE(language->Load(syntax.c_str(), *m_prefs));
        g_syntaxLanguages.push_back(std::move(language));
        m_view = dynamic_cast<SettingsView*>(m_gui->GetWidgetByName("SettingsView"));
        OwnedCommandResult shown(SendCommand("test", "GuiManager", "Focus", "SettingsView"));
        Step(0.02, true);
    }

    // The language list is global, so it is emptied here or Tester would show up in later tests.
    ~SettingsViewTest() override { g_syntaxLanguages.clear(); }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_view->RowCount(); ++i) {
            rows.push_back(m_view->RowName(i));
        }
        return rows;
    }

    // Gives the number of rows when the name is not listed, so callers must check before using it
    // as an index.
    int RowIndex(const std::string& name) const
    {
        const auto rows = Rows();
        return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
    }

    // A click in the middle of a row's name, with the frames drawn: rows take clicks as they
    // are drawn.
    void ClickRow(const std::string& name)
    {
        const int h = g_propFont.m_charHeight;
        // The page is short: the row is first scrolled to its top.
        const double rate = m_prefs->GetFloat("ScrollRate");
        // With rate 0 the scroll reaches its target in one step; otherwise the row would still be
        // gliding when its position is worked out.
        m_prefs->m_settings.GetData("ScrollRate", nullptr)->FromString("0");
        // VScroll takes a distance, not a position. With rows 20 high, row 10 and a target of 50,
        // it sends 10 * 20 - 50 = 150.
        Send("VScroll", std::to_string(RowIndex(name) * h - static_cast<int>(m_view->m_scrollTarget)).c_str());
        Step(0.02, true);
        m_prefs->m_settings.GetData("ScrollRate", nullptr)->FromString(std::to_string(rate).c_str());
        // Uses the scroll actually reached, because a row near the end cannot come all the way to
        // the top. The 2 is the space above the first row.
        const int y = m_view->m_top + 2 + RowIndex(name) * h + h / 2 - static_cast<int>(m_view->m_scroll);
        PressLeft(m_view->m_left + 40, y);
        Step(0.02, true);
        ReleaseLeft();
        Step(0.02, true);
    }

    void Send(const char* command, const char* arguments = nullptr)
    {
        // Goes straight to the page, so these commands work whatever widget has the focus.
        OwnedCommandResult result(m_view->HandleCommand("test", command, arguments));
    }

    SettingsView* m_view = nullptr;
};

}  // namespace

TEST_F(SettingsViewTest, ListsSettingsIgnoringCaseWithALanguageRowUnderEachPerLanguageOne)
{
    ASSERT_EQ(m_gui->m_focus, m_view);  // View > Settings shows the page and focuses it
    EXPECT_FALSE(m_view->IsHidden());
    const auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(m_view->m_selected, rows.front());
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].find('.') == std::string::npos) {
            const std::string& previousPlain =
                rows[i - 1].substr(0, rows[i - 1].find('.'));
            // A language row is cut at its dot, so the plain row after it is compared with the
            // setting it belongs to. Ignoring case puts TabsAsSpaces before TabSize, where a byte
            // comparison would do the reverse. Equal names fail as well.
            EXPECT_LT(strcasecmp(previousPlain.c_str(), rows[i].c_str()), 0) << rows[i];
        }
    }
    const int tabSize = RowIndex("TabSize");
    ASSERT_LT(tabSize + 1, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[static_cast<size_t>(tabSize) + 1], "TabSize.Tester");
    EXPECT_EQ(RowIndex("ScrollRate.Tester"), static_cast<int>(rows.size()));  // not per language
    EXPECT_EQ(m_view->DisplayValue("TabSize.Tester"), "8");                   // the syntax file's
    // Neither the user nor the syntax file gives this one a value, and the page shows a dash for
    // that.
    EXPECT_EQ(m_view->DisplayValue("TabsAsSpaces.Tester"), "-");
}

TEST_F(SettingsViewTest, SecondClickEditsAndEnterStoresWithoutStartingAgain)
{
    ClickRow("TabSize");
    EXPECT_EQ(m_view->m_selected, "TabSize");
    EXPECT_FALSE(m_view->m_editing);

    ClickRow("TabSize");
    ASSERT_TRUE(m_view->m_editing);
    EXPECT_EQ(m_view->Editor().m_text, "4");  // selected whole, so typing replaces it
    TypeText("40");
    Step(0.02, true);
    EXPECT_EQ(m_view->Editor().m_text, "40");
    TypeText("\r");
    // One Enter arrives both as a typed character and as a key press, and both are sent before the
    // next frame. The edit must be stored once, without the key opening the row again.
    PressKey(KeyCode::Enter);
    Step(0.02, true);
    EXPECT_FALSE(m_view->m_editing);
    // 40 is above what the setting takes, so it is stored as 16.
    EXPECT_EQ(m_prefs->GetInt("TabSize"), 16);
    // A further frame, in case the same Enter would start the edit again one frame late.
    Step(0.02, true);
    EXPECT_FALSE(m_view->m_editing);

    // Enter on a selected row edits it, but only while the page has the focus; a click on
    // another row drops the edit.
    m_gui->SetFocus(m_dvm);
    PressKey(KeyCode::Enter);
    Step(0.02, true);
    EXPECT_FALSE(m_view->m_editing);
    m_gui->SetFocus(m_view);
    PressKey(KeyCode::Enter);
    Step(0.02, true);
    ASSERT_TRUE(m_view->m_editing);
    // Typed but not committed: the click on the other row has to drop it, so TabSize is still 16
    // below.
    TypeText("9");
    ClickRow("TabSize.Tester");
    EXPECT_FALSE(m_view->m_editing);
    EXPECT_EQ(m_view->m_selected, "TabSize.Tester");
    EXPECT_EQ(m_prefs->GetInt("TabSize"), 16);

    // A language row without a user value starts empty though the syntax file gives one.
    ClickRow("TabSize.Tester");
    ASSERT_TRUE(m_view->m_editing);
    EXPECT_EQ(m_view->Editor().m_text, "");
    Send("CancelEdit");
    EXPECT_FALSE(m_view->m_editing);
}

TEST_F(SettingsViewTest, PageDownMayPassTheEndButTheWheelAndBarMayNot)
{
    // The full height of the page: all rows and the 2 above the first.
    const double total = m_view->RowCount() * g_propFont.m_charHeight + 2;
    for (int i = 0; i < 50; ++i) {
        Send("PageDown");
    }
    EXPECT_GT(m_view->m_scrollTarget, total);
    Send("PageUp");
    // Still past the end after one PageUp, so the fifty presses went more than a page beyond it
    // and were not held at the last row.
    EXPECT_GT(m_view->m_scrollTarget, total);

    Send("VScroll", "-100000");
    EXPECT_EQ(m_view->m_scrollTarget, 0.0);
    Send("VScroll", "100000");
    EXPECT_LE(m_view->m_scrollTarget, total);
    // The furthest stop is allowed to fall a few pixels short of the full height, but not beyond
    // it.
    EXPECT_GT(m_view->m_scrollTarget, total - 4);
    const double bottom = m_view->m_scrollTarget;
    Send("VScrollLine", "-2");
    // A line here is the main font's height, not the proportional font's that the rows are laid
    // out with.
    EXPECT_EQ(m_view->m_scrollTarget, bottom - 2 * g_mainFont.m_charHeight);
}

TEST_F(SettingsViewTest, ScrollingGlidesUnlessTheRateIsZero)
{
    Send("VScroll", "200");
    Step(0.02, true);
    EXPECT_GT(m_view->m_scroll, 0.0);
    // One frame of 0.02 must move the page, but not all the way to 200.
    EXPECT_LT(m_view->m_scroll, 200.0);

    m_prefs->m_settings.GetData("ScrollRate", nullptr)->FromString("0");
    // Takes the target from 200 back to 0, which the single step below must reach in full.
    Send("VScroll", "-200");
    Step(0.02, true);
    EXPECT_EQ(m_view->m_scroll, 0.0);
}

TEST_F(SettingsViewTest, AColourTakesEffectAtOnceAndOneThatIsNotIsRefusedAloud)
{
    m_view->m_selected = "GuiWindowBackgroundColour";
    m_view->StartEditing();
    m_view->Editor().SetText("10,20,30");
    m_view->CommitEdit();
    // A reference to the live colour, so the checks after the second commit read the current value
    // and not a copy of this one.
    const Colour& background = m_gui->m_colours[GuiColour::FocusedBackground];
    EXPECT_EQ(background.r, 10);
    EXPECT_EQ(background.g, 20);
    EXPECT_EQ(background.b, 30);

    m_view->StartEditing();
    m_view->Editor().SetText("dark blue");
    m_view->CommitEdit();
    // The refused text leaves the colour of the first commit in place.
    EXPECT_EQ(background.r, 10);
    EXPECT_EQ(std::string(g_statusBar->m_message),
              "'dark blue' is not a value GuiWindowBackgroundColour can take");
    EXPECT_TRUE(g_statusBar->m_isError);
}
