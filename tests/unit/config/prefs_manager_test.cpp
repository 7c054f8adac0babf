#include "command/command_sender.h"
#include "config/language_settings.h"
#include "config/prefs_manager.h"
#include "config/setting_rows.h"
#include "lib/debug_utils.h"
#include "support/answered_diagnostics.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

namespace {

class PrefsManagerTest : public testing::Test, protected DocumentFixture
{
protected:
    PrefsManagerTest() { m_prefs.AddDefaults(); }

    // Loads the text as the settings file; the texts of the warnings it raised.
    std::vector<std::string> LoadText(const std::string& text)
    {
        // Remembered because Save takes no path and writes back to this file.
        m_path = WriteBytes("local_settings.txt", text);
        std::vector<std::string> warnings;
        for (const auto& dialog : AnsweringDialogs([&] { m_prefs.Load(m_path.c_str()); })) {
            // Bad settings are meant to be mere warnings, so a fatal assertion during the load
            // fails the test here.
            EXPECT_EQ(dialog.caption, "Warning");
            warnings.push_back(dialog.text);
        }
        return warnings;
    }

    PrefsManager m_prefs;
    std::string m_path;
};

}  // namespace

// Every value is checked where it enters: one the setting cannot take leaves the default and
// is named in a warning, whether it is out of range or cannot be read at all.
TEST_F(PrefsManagerTest, EachLineIsCheckedAndABadValueLeavesTheDefault)
{
    LanguageSettings cpp;
    cpp.m_name = "cpp";
    constexpr char kOutOfRange[] = "Local settings file contained out of range value:";
    struct Row {
        const char* line;
        const char* setting;
        const char* expected;  // the value as the settings page shows it
        const char* warning;   // empty: none; otherwise the text before the line
    };
    const Row rows[] = {
        {"  TabSize   =   7", "TabSize", "7", ""},
        {"TabSize = 40", "TabSize", "4", kOutOfRange},
        {"TabSize = 0", "TabSize", "4", kOutOfRange},
        {"TabSize.cpp = 40", "TabSize", "4", kOutOfRange},
        {"TabSize = 99999999999", "TabSize", "4", kOutOfRange},
        {"MainFontSize = 0", "MainFontSize", "10", kOutOfRange},
        {"PropFontSize = abc", "PropFontSize", "8", kOutOfRange},
        {"PropFontSize = 12pt", "PropFontSize", "8", kOutOfRange},
        {"MainFontName = null", "MainFontName", "DejaVu Sans Mono", kOutOfRange},
        {"PropFontName = NULL", "PropFontName", "DejaVu Sans", kOutOfRange},
        {"MainFontName = Noto Mono", "MainFontName", "Noto Mono", ""},
        {"GuiTextColourNormal = zzz", "GuiTextColourNormal", "null", kOutOfRange},
        {"GuiTextColourNormal = 300,0,0", "GuiTextColourNormal", "null", kOutOfRange},
        {"GuiTextColourNormal = 10,20", "GuiTextColourNormal", "null", kOutOfRange},
        {"GuiTextColourNormal = 10,20,30,40", "GuiTextColourNormal", "null", kOutOfRange},
        {"GuiTextColourNormal = 10, 20 ,30 ", "GuiTextColourNormal", "10, 20 ,30 ", ""},
        {"GuiTextColourNormal = null", "GuiTextColourNormal", "null", ""},
        {"ScrollRate = nan", "ScrollRate", "1.00", kOutOfRange},
        {"ScrollRate = fast", "ScrollRate", "1.00", kOutOfRange},
        {"ScrollRate = 2.5", "ScrollRate", "2.50", ""},
        {"TabSize=4", "TabSize", "4", "Local settings file contained bad line:\n"},
        {"TabSize =", "TabSize", "4", "Local settings file contained bad line:\n"},
        {"Nonsense = 3", "TabSize", "4", "Local settings file contains an unrecognized setting:"},
        {"Nonsense.cpp = 3", "TabSize", "4",
         "Local settings file contains an unrecognized setting:"},
        {"# TabSize = 9", "TabSize", "4", ""},
        {"-- = # TabSize = 9", "TabSize", "4", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        PrefsManager prefs;
        prefs.AddDefaults();
        const std::string path = WriteBytes("one.txt", row.line);
        const auto shown = AnsweringDialogs([&] { prefs.Load(path.c_str()); });
        const bool perLanguage = std::string(row.setting) == "TabSize";
        EXPECT_EQ(SettingRowValue(prefs, nullptr, row.setting), row.expected);
        if (perLanguage) {
            EXPECT_EQ(prefs.GetInt(row.setting, &cpp), std::stoi(row.expected));
        }
        if (*row.warning) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "Warning");
            EXPECT_EQ(shown[0].text, row.warning + std::string(row.line) + "\n");
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// Five hundred bad lines, and one longer than any state file line, come up in one warning that
// names the first; the good lines among them load, and a save writes none of the bad back.
TEST_F(PrefsManagerTest, ManyBadLinesGiveOneWarningAndAreNotWrittenBack)
{
    std::string text = "TabSize = 3\n" + std::string(70000, 'x') + " = 1\n";
    for (int i = 0; i < 500; ++i) {
        text += "junk" + std::to_string(i) + "\n";
    }
    text += "MainFontSize = 12\n";
    const auto warnings = LoadText(text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "'" + m_path + "' line 2 is longer than 65536 characters\n"
                           "Local settings file contained bad line:\njunk0\n"
                           "Local settings file contained bad line:\njunk1\n"
                           "... and 498 more.\n");
    EXPECT_EQ(m_prefs.GetInt("TabSize"), 3);
    EXPECT_EQ(m_prefs.GetInt("MainFontSize"), 12);

    m_prefs.Save();
    const std::string saved = ReadBytes(m_path);
    EXPECT_EQ(saved.find("junk"), std::string::npos);
    EXPECT_EQ(saved.find("xxx"), std::string::npos);
    EXPECT_EQ(saved.rfind("TabSize = 3\n", 0), 0u);
}

TEST_F(PrefsManagerTest, LanguageValuesBeatThePlainSettingAndTheUsersLineBeatsTheSyntaxFile)
{
    LanguageSettings cpp;
    cpp.m_name = "cpp";
    // The key includes the language suffix, the same form a line in the settings file uses.
    cpp.m_settings.PutData("TabSize.cpp", new IntSetting(8, 1, 16));
    LanguageSettings python;
    python.m_name = "python";

    // The cpp value 8 hides the plain 4; python has none of its own and falls back to it.
    EXPECT_EQ(m_prefs.GetInt("TabSize", &cpp), 8);
    EXPECT_EQ(m_prefs.GetInt("TabSize", &python), 4);
    EXPECT_EQ(m_prefs.GetInt("TabSize"), 4);

    EXPECT_TRUE(LoadText("TabSize.cpp = 2\nTabSize = 3").empty());
    // The loaded 2 replaces the syntax file's 8, while the plain 3 reaches python alone.
    EXPECT_EQ(m_prefs.GetInt("TabSize", &cpp), 2);
    EXPECT_EQ(m_prefs.GetInt("TabSize", &python), 3);
}

TEST_F(PrefsManagerTest, StringsFloatsAndNull)
{
    EXPECT_STREQ(m_prefs.GetString("MainFontName"), "DejaVu Sans Mono");
    EXPECT_EQ(m_prefs.GetString("GuiFrameColour"), nullptr);
    EXPECT_TRUE(
        LoadText("GuiFocusBoxColour = null\nScrollRate = 2.5\nGuiFrameColour = 10,20,30 ").empty());
    EXPECT_EQ(m_prefs.GetString("GuiFocusBoxColour"), nullptr);
    EXPECT_FLOAT_EQ(m_prefs.GetFloat("ScrollRate"), 2.5f);
    EXPECT_STREQ(m_prefs.GetString("GuiFrameColour"), "10,20,30 ");  // trailing space is kept

    m_prefs.Save();
    const std::string saved = ReadBytes(m_path);
    EXPECT_NE(saved.find("GuiFocusBoxColour = null\n"), std::string::npos);
    EXPECT_NE(saved.find("ScrollRate = 2.50\n"), std::string::npos);
}

// Found by the settings' fuzz target: a carriage return before a NUL stayed in the value, was
// written back before the line feed, and read back as part of the line ending.
TEST_F(PrefsManagerTest, AValueEndsAtANulAndTheCarriageReturnsBeforeIt)
{
    EXPECT_TRUE(LoadText(std::string("MainFontName = Noto Mono\r\0junk\n", 31)).empty());
    EXPECT_STREQ(m_prefs.GetString("MainFontName"), "Noto Mono");
    m_prefs.Save();
    EXPECT_EQ(ReadBytes(m_path).rfind("MainFontName = Noto Mono\n", 0), 0u);
}

TEST_F(PrefsManagerTest, SaveKeepsCommentsAndOrderRewritesValuesAndAppendsTheRest)
{
    LoadText("# my settings\nTabSize = 8\n\nTabSize.cpp = 2\nGone = 1\nTabSize = 5\nMainFontSize = 12");
    // The saved line must show this value and not the 8 or the 5 that stand in the file.
    m_prefs.SetInt("TabSize", 6);
    m_prefs.Save();

    std::vector<std::string> lines;
    std::string saved = ReadBytes(m_path);
    // Collects the text before each line break; an unfinished last line would be left out.
    for (size_t start = 0, end; (end = saved.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(saved.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "# my settings");
    EXPECT_EQ(lines[1], "TabSize = 6");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "TabSize.cpp = 2");
    EXPECT_EQ(lines[4], "MainFontSize = 12");
    // Every other known setting follows, once each; the unknown line and the repeat are gone.
    EXPECT_EQ(saved.find("Gone"), std::string::npos);
    EXPECT_EQ(saved.find("TabSize = 5"), std::string::npos);
    // The leading line break ties the match to the start of a line.
    EXPECT_NE(saved.find("\nPropFontName = DejaVu Sans\n"), std::string::npos);
    EXPECT_NE(saved.find("\nGuiFocusBoxColour = null\n"), std::string::npos);
    // Five lines kept from the file and 23 settings it did not mention. Adding or removing a
    // default setting changes the second number.
    EXPECT_EQ(lines.size(), 5u + 23u);

    // What was saved loads back to the same values.
    PrefsManager again;
    again.AddDefaults();
    again.Load(m_path.c_str());
    EXPECT_EQ(again.GetInt("TabSize"), 6);
    EXPECT_EQ(again.GetInt("MainFontSize"), 12);
}

TEST_F(PrefsManagerTest, AnswersGetIntByCommandAndNothingElse)
{
    CommandSender router;
    router.RegisterReceiver(&m_prefs);
    // Finds no widget, so the router turns to its registered receivers. It still supplies a
    // recorder, because a missing one raises a fatal assertion.
    struct Tree : WidgetDirectory, CommandRecorder {
        CommandReceiver* FindWidget(const char*) override { return nullptr; }
        CommandRecorder* FindCommandHistory() override { return this; }
        void RecordCommand(const char*, const char*, const char*, const char*) override {}
    } tree;
    router.SetWidgetDirectory(&tree);

    OwnedCommandResult tabSize(router.SendCommand("Test", "localsettings", "getint", "TabSize"));
    EXPECT_STREQ(tabSize.get(), "4");
    // Compares addresses, not text: an unknown command returns the shared g_nothing, which needs
    // no freeing.
    EXPECT_EQ(router.SendCommand("Test", "LocalSettings", "Anything", nullptr), g_nothing);
}

// Each "Name.language" line makes a setting of its own; a file of more than the table can
// hold once raised the fatal box at every start. Those past the limit are left out, named in
// the file's one warning, and the lines after them still count.
TEST_F(PrefsManagerTest, LanguageSettingsPastWhatTheTableHoldsAreLeftOutWithOneWarning)
{
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += "TabSize.language" + std::to_string(i) + " = 3\n";
    }
    text += "TabSize = 5\n";
    const auto warnings = LoadText(text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Local settings file holds more than ", 0), 0u) << warnings[0];
    EXPECT_EQ(m_prefs.GetInt("TabSize"), 5);
    LanguageSettings first;
    first.m_name = "language0";
    EXPECT_EQ(m_prefs.GetInt("TabSize", &first), 3);

    m_prefs.Save();
    const std::string saved = ReadBytes(m_path);
    EXPECT_NE(saved.find("TabSize.language0 = 3\n"), std::string::npos);
    EXPECT_EQ(saved.find("TabSize.language39999 "), std::string::npos);
}
