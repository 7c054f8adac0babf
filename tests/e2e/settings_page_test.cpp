// The settings page as a user reaches it: View > Settings, a click to select a row, a second
// click to edit it, Enter to store the value, and the value in the settings file after quitting.

#include "e2e/editor_home.h"
#include "e2e/results_view_on_x.h"
#include "e2e/virtual_display.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

// The selected row is filled with the selection colour, which the fixture's settings make the
// band colour it looks for: the lowest band on screen is the settings page's selected row.
class SettingsPageOnX : public ResultsViewOnX
{
protected:
    void SetUp() override
    {
        ResultsViewOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream(Home() + "/local_settings.txt", std::ios::app)
            << "GuiSelectionBlockColour = 0,255,0\n";
    }

    // The selected row's band, once it lies in the lower half of the window (the output window).
    bool FindSelectedRow()
    {
        ReadResults(0);
        return m_lines.IsFound() && m_lines.top > kHeight / 2;
    }
};

}  // namespace

TEST_F(SettingsPageOnX, ARowEditedInPlaceReachesTheSettingsFile)
{
    const std::string file = m_appData.Path() + "/notes.txt";
    std::ofstream(file) << "notes\n";
    std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, file}, "Scrivlet - [" + file + "]");
    ASSERT_FALSE(m_window.empty());

    Key("alt+v");
    Key("g");  // Settings
    // The band is read twice in the same place, so that the page has settled.
    int settledTop = -1;
    ASSERT_TRUE(WaitUntil([&] {
        const int previous = settledTop;
        settledTop = FindSelectedRow() ? m_lines.top : -1;
        return settledTop >= 0 && settledTop == previous;
    })) << "no settings page shown";
    const ResultLines first = m_lines;

    // The first row is a setting that may differ per language; a language row follows it.
    const int x = first.left + 40;
    const int secondRow = first.top + first.height + first.height / 2;
    ASSERT_TRUE(m_display->Click(m_window, x, secondRow));
    const bool selected = WaitUntil([&] {
        return FindSelectedRow() && m_lines.top == first.top + first.height;
    });
    if (!selected) {
        Snapshot("settings_page_not_selected");
    }
    ASSERT_TRUE(selected) << "the click at y " << secondRow << " did not select the row below "
                          << first.top << ".." << first.top + first.height
                          << "; the band is at " << m_lines.top;
    ASSERT_TRUE(m_display->Click(m_window, x, secondRow));
    Type("1");
    Key("Return");
    Snapshot("settings_page");
    Quit(*editor);

    const std::string settings = ReadText(Home() + "/local_settings.txt");
    EXPECT_TRUE(std::regex_search(settings, std::regex("\nConvertTabsToSpacesOnSave\\.[^ ]+ = 1\n")))
        << settings;
}
