/*
 * Checks how colour settings are parsed and how the whole GUI palette follows from the background
 * setting and the system's button face colour. The parsing test calls ReadColourSetting directly;
 * the scheme tests go through a real settings file, PrefsManager and LoadGuiColours, then compare
 * single palette entries.
 */
#include "config/prefs_manager.h"
#include "gui/gui_palette.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Leaves alpha out; the parsing test checks it separately, since a setting does not change it.
void ExpectColour(const Colour& actual, int r, int g, int b, const std::string& what)
{
    EXPECT_EQ(actual.r, r) << what;
    EXPECT_EQ(actual.g, g) << what;
    EXPECT_EQ(actual.b, b) << what;
}

TEST(GuiPalette, ColourSettingsAreReadChannelByChannel)
{
    // Four different values, so a result shows which channels came from the fallback: "255" gives
    // 255, 20, 30 with alpha 40.
    const Colour fallback{10, 20, 30, 40};
    struct Case {
        const char* value;
        int r, g, b;
    } cases[] = {
        {"300,0,0", 44, 0, 0},      // modulo 256
        {"255", 255, 20, 30},       // red alone
        {"0,128", 0, 128, 30},      // red and green
        {"1, 2, 3", 1, 2, 3},       // spaces before numbers are skipped
        {"blue", 0, 20, 30},        // no number gives 0
        {"-1,7,8", 255, 7, 8},
    };
    for (const Case& item : cases) {
        const Colour colour = ReadColourSetting(item.value, fallback);
        ExpectColour(colour, item.r, item.g, item.b, item.value);
        EXPECT_EQ(colour.a, 40) << item.value;
    }
    // With no setting at all, every channel comes from the fallback, unlike "blue", which sets red
    // to 0.
    ExpectColour(ReadColourSetting(nullptr, fallback), 10, 20, 30, "(no value)");
}

class GuiPaletteScheme : public testing::Test
{
protected:
    // The defaults go in first, so a file read by Load overrides just the background.
    GuiPaletteScheme() { m_prefs.AddDefaults(); }

    // Must run before a test reads m_colours. A null background writes no file and leaves the
    // defaults in force.
    void Load(const char* background)
    {
        if (background) {
            const std::string path = m_folder.Path() + "/local_settings.txt";
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before m_prefs reads the file.
            std::ofstream(path) << "GuiWindowBackgroundColour = " << background << "\n";
            m_prefs.Load(path.c_str());
        }
        // The grey 240 stands in for the button face; the frame shades derive from it: 240 / 1.4 =
        // 171.4, cut to 171.
        LoadGuiColours(m_prefs, Colour{240, 240, 240, 255}, m_colours);
    }

    TemporaryFolder m_folder;
    PrefsManager m_prefs;
    Colour m_colours[GuiColour::Count];
};

TEST_F(GuiPaletteScheme, WithoutSettingsTheSchemeIsDark)
{
    Load(nullptr);
    ExpectColour(m_colours[GuiColour::Background], 50, 50, 50, "background");
    // The highlights are lighter than the background of 50, by 15 and by 35.
    ExpectColour(m_colours[GuiColour::Highlight], 65, 65, 65, "highlight");
    ExpectColour(m_colours[GuiColour::StrongHighlight], 85, 85, 85, "strong highlight");
    ExpectColour(m_colours[GuiColour::TextNormal], 200, 200, 200, "text");
    ExpectColour(m_colours[GuiColour::FocusBox], 255, 120, 120, "focus box");
    // The frame is the button face divided by 1.4, light enough for the dark-frame shades.
    ExpectColour(m_colours[GuiColour::Frame], 171, 171, 171, "frame");
    ExpectColour(m_colours[GuiColour::FrameContrast3], 71, 71, 71, "contrast 3");
    ExpectColour(m_colours[GuiColour::TextFrame], 0, 0, 0, "text on frame");
}

TEST_F(GuiPaletteScheme, AWhiteBackgroundGivesTheLightScheme)
{
    Load("255,255,255");
    // The configured colour itself becomes the focused background; the plain background is 25
    // darker, at 230.
    ExpectColour(m_colours[GuiColour::FocusedBackground], 255, 255, 255, "focused background");
    ExpectColour(m_colours[GuiColour::Background], 230, 230, 230, "background");
    ExpectColour(m_colours[GuiColour::TextNormal], 69, 69, 69, "text");
    // On the light scheme the strong highlight, 235, lies closer to the background of 230 than the
    // ordinary one, 245, the reverse of the dark scheme.
    ExpectColour(m_colours[GuiColour::Highlight], 245, 245, 245, "highlight");
    ExpectColour(m_colours[GuiColour::StrongHighlight], 235, 235, 235, "strong highlight");
    ExpectColour(m_colours[GuiColour::FocusBox], 120, 20, 20, "focus box");
    // Unfocused selection: halfway between the selection and the focused background.
    ExpectColour(m_colours[GuiColour::UnfocusedSelection], 192, 192, 255, "unfocused selection");
}

}  // namespace
