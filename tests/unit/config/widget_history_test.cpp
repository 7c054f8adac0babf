/*
 * Checks how a widget history reads, answers and rewrites its file of keys and values. Apart from
 * the table of value kinds, which calls ParseValue alone, the tests write a file, open a
 * WidgetHistory on its path, ask for and set values, and compare the bytes that Save leaves
 * behind. Nothing set reaches these comparisons before Save, so it has to come before ReadBytes.
 * Several tests then open the saved file again, to show that a second save or a fresh reading
 * agrees with the first.
 */
#include "config/widget_history.h"
#include "support/answered_diagnostics.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WidgetHistoryTest : public testing::Test, protected DocumentFixture
{
};

}  // namespace

TEST_F(WidgetHistoryTest, ValueKindsAreReadFromTheirText)
{
    struct Row {
        const char* text;
        HistoryValue::Type type;
        int intValue;
        float floatValue;
    };
    // A text is a number only when all of it reads as one: a second dot ("1.2.3"), trailing
    // letters ("12px") or no characters at all make it a string.
    const Row rows[] = {
        {"12", HistoryValue::Int, 12, 0},        {"-5", HistoryValue::Int, -5, 0},
        {"0.50", HistoryValue::Float, 0, 0.5f},  {"1.2.3", HistoryValue::String, 0, 0},
        {"12px", HistoryValue::String, 0, 0},    {"abc", HistoryValue::String, 0, 0},
        {"", HistoryValue::String, 0, 0},        {"/home/me", HistoryValue::String, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const HistoryValue value = WidgetHistory::ParseValue(row.text);
        EXPECT_EQ(value.m_type, row.type);
        // Only the member that belongs to the type is compared, so the zeros in the string rows
        // check nothing.
        if (row.type == HistoryValue::Int) {
            EXPECT_EQ(value.m_int, row.intValue);
        } else if (row.type == HistoryValue::Float) {
            EXPECT_FLOAT_EQ(value.m_float, row.floatValue);
        }
    }
}

TEST_F(WidgetHistoryTest, LoadsAnswersAndSavesInTheFilesOwnOrder)
{
    // MainWindowWidth stands here twice on purpose: the first value, 1024, is the one answered,
    // and the later line with 5 is gone after the save.
    const std::string path = WriteBytes("widget_history.txt",
                                        "# geometry\nMainWindowWidth = 1024\nFindEditBox0 = needle\n"
                                        "MainWindowWidth = 5\n\nScale = 0.75\nMainWindowTop = -3");
    {
        WidgetHistory history(path.c_str());
        EXPECT_EQ(history.GetInt("MainWindowWidth", 800), 1024);
        // The key is asked for in lower case, so lookups ignore case, while the save below keeps
        // the file's own spelling.
        EXPECT_EQ(history.GetInt("mainwindowtop", 0), -3);  // the last line needs no break
        EXPECT_EQ(history.GetInt("FindEditBox0", 7), 7);    // a string answers the default
        EXPECT_STREQ(history.GetString("FindEditBox0", ""), "needle");
        EXPECT_EQ(history.GetInt("Missing", 42), 42);

        // Keys the file already has change on their own lines; OutputWindowHidden is new and goes
        // to the end.
        history.SetInt("MainWindowWidth", 640);
        history.SetInt("OutputWindowHidden", 1);
        history.SetString("FindEditBox0", "haystack");
        history.Save();
    }
    EXPECT_EQ(ReadBytes(path),
              "# geometry\nMainWindowWidth = 640\nFindEditBox0 = haystack\n\nScale = 0.75\n"
              "MainWindowTop = -3\nOutputWindowHidden = 1\n");

    // Saved twice, the file stays as it is.
    WidgetHistory(path.c_str()).Save();
    EXPECT_EQ(ReadBytes(path),
              "# geometry\nMainWindowWidth = 640\nFindEditBox0 = haystack\n\nScale = 0.75\n"
              "MainWindowTop = -3\nOutputWindowHidden = 1\n");
    // The save may leave nothing else in the folder, such as a temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        EXPECT_EQ(entry.path().filename(), "widget_history.txt");
    }
}

// Found by the history's fuzz target: a line ending in several carriage returns lost one of
// them at every save, so the file never settled.
TEST_F(WidgetHistoryTest, ALineEndingInCarriageReturnsSavesAsItReads)
{
    const std::string path =
        WriteBytes("widget_history.txt", "FindEditBox0 = needle\r\r\r\n\r\r\nScale = 0.5\r\n");
    {
        WidgetHistory history(path.c_str());
        EXPECT_STREQ(history.GetString("FindEditBox0", ""), "needle");
        history.Save();
    }
    const std::string once = ReadBytes(path);
    // All the carriage returns before a line feed go at once, and a line made of nothing else is
    // saved as an empty line.
    EXPECT_EQ(once, "FindEditBox0 = needle\n\nScale = 0.5\n");
    WidgetHistory(path.c_str()).Save();
    EXPECT_EQ(ReadBytes(path), once);
}

TEST_F(WidgetHistoryTest, TextsThatLookLikeNumbersComeBackAsStored)
{
    // An edit box's history holds whatever the user typed: a line number, a version.
    const std::string path = WriteBytes("widget_history.txt",
                                        "GotoEditBox0 = 7\nScale = 0.123456\n");
    {
        WidgetHistory history(path.c_str());
        EXPECT_STREQ(history.GetString("GotoEditBox0", ""), "7");
        history.SetString("GotoEditBox0", "1.5");  // a text over a number stays that text
        history.SetString("GotoEditBox1", "42");
        history.Save();
    }
    // Scale was never set, so it must keep all six decimals instead of being formatted anew.
    EXPECT_EQ(ReadBytes(path), "GotoEditBox0 = 1.5\nScale = 0.123456\nGotoEditBox1 = 42\n");
    WidgetHistory history(path.c_str());
    EXPECT_STREQ(history.GetString("GotoEditBox0", ""), "1.5");
    EXPECT_STREQ(history.GetString("GotoEditBox1", ""), "42");
    // The 42 was stored as a text, but once read back from the file it answers as a string and as
    // a number alike.
    EXPECT_EQ(history.GetInt("GotoEditBox1", 0), 42);
}

// A file grown past what the table holds, or holding a line longer than any the editor writes,
// gives one warning instead of the fatal box; what is left out is not written back.
TEST_F(WidgetHistoryTest, AnOversizedFileWarnsOnceAndKeepsWhatFits)
{
    constexpr int kKeys = WidgetHistory::kMaxKeys + 10;
    std::string text = "Long = " + std::string(70000, 'x') + "\n";
    for (int i = 0; i < kKeys; ++i) {
        text += "Key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    const std::string path = WriteBytes("widget_history.txt", text);
    // Keys from the file may fill only half the table, which leaves room for keys set later. With
    // a maximum of 100, the file would hold 110 keys, and Key0 to Key49 would be kept.
    const int kept = WidgetHistory::kMaxKeys / 2;
    const auto shown = AnsweringDialogs([&] {
        WidgetHistory history(path.c_str());
        EXPECT_EQ(history.GetInt("Key0", -1), 0);
        EXPECT_EQ(history.GetInt(("Key" + std::to_string(kept - 1)).c_str(), -1), kept - 1);
        EXPECT_EQ(history.GetInt(("Key" + std::to_string(kept)).c_str(), -1), -1);
        EXPECT_STREQ(history.GetString("Long", "none"), "none");
        // These are again more keys than the table holds; running out of room here must not bring
        // up a second box.
        for (int i = 0; i < kKeys; ++i) {
            history.SetInt(("New" + std::to_string(i)).c_str(), i);
        }
        EXPECT_EQ(history.GetInt("New0", -1), 0);
        history.Save();
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].question);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins.
    EXPECT_EQ(shown[0].text.rfind("'" + path + "' line 1 is longer than 65536 characters\n", 0), 0u);

    const std::string saved = ReadBytes(path);
    EXPECT_EQ(saved.find("xxx"), std::string::npos);
    // The line break before and the space after make the whole key match: "\nKey50 " is not found
    // in a line for Key500.
    EXPECT_EQ(saved.find("\nKey" + std::to_string(kept) + " "), std::string::npos);
    EXPECT_NE(saved.find("\nKey" + std::to_string(kept - 1) + " "), std::string::npos);
}
