// What the settings page shows for a row and what an edit stores: the "-" rule for language
// rows, the empty entry, and values out of range.

#include "config/language_settings.h"
#include "config/prefs_manager.h"
#include "config/setting_rows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SettingRowsTest : public testing::Test
{
protected:
    SettingRowsTest()
    {
        m_prefs.AddDefaults();
        m_make.m_name = "make";
        // The make syntax file sets its own tab size; the cpp one sets nothing.
        auto fromFile = std::unique_ptr<Setting>(m_prefs.CreateSettingFor("TabSize.make"));
        fromFile->FromString("8");
        m_make.m_settings.PutData("TabSize.make", fromFile.release());
        m_cpp.m_name = "cpp";
    }

    std::string Shown(const LanguageSettings* language, const char* row)
    {
        return SettingRowValue(m_prefs, language, row);
    }

    bool HasUserValue(const char* row) { return m_prefs.m_settings.GetData(row, nullptr) != nullptr; }

    PrefsManager m_prefs;
    LanguageSettings m_make;
    LanguageSettings m_cpp;
};

}  // namespace

TEST_F(SettingRowsTest, PlainRowsTakeTheTextWithTheirRangeAndEmptyMeansNull)
{
    const struct {
        const char* row;
        const char* typed;
        const char* shown;
        bool taken = true;
    } cases[] = {
        {"TabSize", "", "1"},         // "null" converts to 0, raised to the minimum
        {"TabSize", "40", "16"},      // limited to the range without a message
        {"TabSize", "  7  ", "7"},    // leading white space goes
        {"TabSize", "x", "1"},        // not a number: 0, then the minimum
        {"ScrollRate", "2.5", "2.50"},
        {"ScrollRate", "", "0.00"},
        {"ScrollRate", "nan", "0.00"},  // no reader could scroll with these
        {"ScrollRate", "-inf", "0.00"},
        {"MainFontName", "Noto Mono", "Noto Mono"},
        {"MainFontName", "", "Noto Mono", false},  // the font code cannot do without a name
        {"MainFontName", "null", "Noto Mono", false},
        {"GuiFrameColour", "1,2,3", "1,2,3"},
        {"GuiFrameColour", "zzz", "1,2,3", false},  // not a colour: the row keeps its value
        {"GuiFrameColour", "", "null"},             // a colour setting becomes none
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.row) + " <- '" + item.typed + "'");
        EXPECT_EQ(CommitSettingRow(m_prefs, nullptr, item.row, item.typed), item.taken);
        EXPECT_EQ(Shown(nullptr, item.row), item.shown);
    }
}

TEST_F(SettingRowsTest, LanguageRowShowsDashForTheGlobalValueAndKeepsTheUserValue)
{
    EXPECT_EQ(Shown(&m_cpp, "TabSize.cpp"), "-");  // no user value, none from the syntax file
    EXPECT_EQ(SettingRowEditText(m_prefs, "TabSize.cpp"), "");

    CommitSettingRow(m_prefs, &m_cpp, "TabSize.cpp", "2");
    EXPECT_EQ(Shown(&m_cpp, "TabSize.cpp"), "2");
    EXPECT_EQ(m_prefs.GetInt("TabSize", &m_cpp), 2);
    EXPECT_EQ(SettingRowEditText(m_prefs, "TabSize.cpp"), "2");

    CommitSettingRow(m_prefs, &m_cpp, "TabSize.cpp", "4");  // the global value
    EXPECT_EQ(Shown(&m_cpp, "TabSize.cpp"), "-");
    EXPECT_TRUE(HasUserValue("TabSize.cpp"));

    // A syntax file's value shows as it is; the editor starts empty all the same.
    EXPECT_EQ(Shown(&m_make, "TabSize.make"), "8");
    EXPECT_EQ(SettingRowEditText(m_prefs, "TabSize.make"), "");
}

TEST_F(SettingRowsTest, ClearingALanguageRowRemovesTheUserValueUnlessTheSyntaxFileHasOne)
{
    CommitSettingRow(m_prefs, &m_cpp, "TabSize.cpp", "2");
    CommitSettingRow(m_prefs, &m_cpp, "TabSize.cpp", "   ");
    EXPECT_FALSE(HasUserValue("TabSize.cpp"));
    EXPECT_EQ(Shown(&m_cpp, "TabSize.cpp"), "-");
    EXPECT_EQ(m_prefs.GetInt("TabSize", &m_cpp), 4);

    // With the syntax file's 8 behind it, the cleared row holds the global value, so that the
    // global value beats the file's.
    CommitSettingRow(m_prefs, &m_make, "TabSize.make", "3");
    CommitSettingRow(m_prefs, &m_make, "TabSize.make", "");
    EXPECT_TRUE(HasUserValue("TabSize.make"));
    EXPECT_EQ(Shown(&m_make, "TabSize.make"), "-");
    EXPECT_EQ(m_prefs.GetInt("TabSize", &m_make), 4);

    // Clearing a row that holds nothing changes nothing.
    CommitSettingRow(m_prefs, &m_cpp, "TabsAsSpaces.cpp", "");
    EXPECT_FALSE(HasUserValue("TabsAsSpaces.cpp"));
}

TEST(SettingValuesEqualTest, KindsAndTolerance)
{
    StringSetting none;
    StringSetting text("a");
    StringSetting upper("A");
    FloatSetting one(1.0f);
    FloatSetting nearlyOne(1.00005f);
    FloatSetting other(1.001f);
    IntSetting intOne(1, 0, 9);
    EXPECT_TRUE(SettingValuesEqual(none, StringSetting()));
    EXPECT_FALSE(SettingValuesEqual(none, text));
    EXPECT_FALSE(SettingValuesEqual(text, upper));
    EXPECT_TRUE(SettingValuesEqual(one, nearlyOne));
    EXPECT_FALSE(SettingValuesEqual(one, other));
    EXPECT_FALSE(SettingValuesEqual(one, intOne));
}
