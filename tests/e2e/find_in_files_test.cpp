// Finding and replacing in the files of a folder as a user does it, on a real X server: the
// results view is read from the screen (where its lines lie and which of them show text), a
// double click on a result opens its file, and what the editor did is read back from the files.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "e2e/screen_reader.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The results view's current-line band is set to this colour, found nowhere else on the
// screen but in the document's own band, which lies above the results.
constexpr uint32_t kBandColour = 0x00ff00;
constexpr int kMinBandWidth = 300;
// The view's close button sits at the right end of its first lines.
constexpr int kCloseButtonRoom = 40;

// Where the results view draws its lines: line 0's band, the cursor's line after a search.
struct ResultLines {
    int top = -1;  // the band's first row, one below the view's top
    int height = 0;
    int left = 0;
    int right = 0;

    bool IsFound() const { return height > 0; }
    // The rows of a line's text, as the view draws and hit-tests it.
    int LineTop(int line) const { return top - 1 + line * height; }
    int LineMiddle(int line) const { return LineTop(line) + height / 2; }
};

class FindInFilesOnX : public EditorOnX
{
protected:
    void SetUp() override
    {
        EditorOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The splitter was left with room for a dozen results lines.
        std::ofstream(Home() + "/widget_history.txt", std::ios::app)
            << "DocContainerOuterHeight = 250\nOutputWindowHeight = 250\n";
        std::ofstream(Home() + "/local_settings.txt")
            << "GuiHighlightColour = 0,255,0\nGuiStrongHighlightColour = 0,255,0\n";
        std::filesystem::create_directories(m_tree + "/sub");
    }

    // Reads the window, finds the results view's lines in it and tells whether the line shows
    // text; false while the window cannot be read or shows no results view.
    bool ReadResults(int line)
    {
        m_screen = ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        m_lines = FindResultLines();
        return ShowsText(line);
    }

    // The lowest band of rows filled across with the band colour: the results view's.
    ResultLines FindResultLines() const
    {
        ResultLines lines;
        for (int y = kHeight - 1; !m_screen.empty() && y >= 0; --y) {
            int left = -1;
            int right = -1;
            for (int x = 0; x < kWidth; ++x) {
                if (PixelAt(x, y) == kBandColour) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            }
            const bool inBand = right - left >= kMinBandWidth;
            if (inBand && lines.IsFound() && y == lines.top - 1) {
                lines.top = y;
                ++lines.height;
            } else if (inBand && !lines.IsFound()) {
                lines = {y, 1, left, right};
            } else if (lines.IsFound()) {
                break;
            }
        }
        return lines;
    }

    // Whether the line shows text: pixels, inside the view's frame, unlike its background at
    // the right edge.
    bool ShowsText(int line) const
    {
        if (m_screen.empty() || !m_lines.IsFound() || m_lines.LineTop(line + 1) > kHeight) {
            return false;
        }
        const uint32_t background = PixelAt(m_lines.right - 2, m_lines.LineMiddle(line));
        for (int y = m_lines.LineTop(line); y < m_lines.LineTop(line + 1); ++y) {
            for (int x = m_lines.left + 1; x < m_lines.right - kCloseButtonRoom; ++x) {
                if (PixelAt(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    }

    uint32_t PixelAt(int x, int y) const
    {
        return m_screen[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }

    void DoubleClickResult(int line)
    {
        EXPECT_TRUE(m_display->Click(m_window, m_lines.left + 100, m_lines.LineMiddle(line), 2));
    }

    const std::string m_tree = m_appData.Path() + "/tree";
    std::vector<uint32_t> m_screen;
    ResultLines m_lines;
};

}  // namespace

TEST_F(FindInFilesOnX, ADoubleClickOnAResultOpensItsFileAtItsLine)
{
    std::ofstream(m_tree + "/top.txt") << "nothing to see\n";
    const std::string hit = m_tree + "/sub/deep.txt";
    std::ofstream(hit) << "one\ntwo\na needle\nfour\nneedle again\n";
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY}, "Scrivlet - [*** Untitled ***/001]");
    ASSERT_FALSE(m_window.empty());

    Key("ctrl+shift+f");
    Type("needle");
    Key("Tab");
    Type(m_tree);
    Key("alt+g");
    // After the view's empty first line, the heading, the file's name and its two results, a
    // blank and four lines of totals: the last is line 9. Each result leads to its line.
    ASSERT_TRUE(WaitUntil([&] { return ReadResults(9); })) << "no totals in the results";
    Snapshot("find_in_files");
    EXPECT_FALSE(ShowsText(10));
    DoubleClickResult(4);
    ExpectTitle("Scrivlet - [" + hit + "]");
    Type("X");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] {
        return ReadText(hit) == "one\ntwo\na needle\nfour\nXneedle again\n";
    })) << ReadText(hit);

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}

TEST_F(FindInFilesOnX, ReplaceInFilesChangesExactlyTheMatchesAndTheOpenDocumentShowsThem)
{
    const std::map<std::string, std::pair<std::string, std::string>> rewritten = {
        {m_tree + "/lf.txt", {"dog days\nhotdog and dog\nno match\n",
                              "wolf days\nhotwolf and wolf\nno match\n"}},
        {m_tree + "/sub/crlf.txt", {"a dog\r\n\r\ndog\r\n", "a wolf\r\n\r\nwolf\r\n"}},
        {m_tree + "/sub/unended.txt", {"first\nlast dog", "first\nlast wolf"}},
    };
    for (const auto& [path, texts] : rewritten) {
        std::ofstream(path, std::ios::binary) << texts.first;
    }
    // A file without a match, dated an hour back so that a rewrite could not hide in the
    // same second.
    const std::string untouched = m_tree + "/sub/untouched.txt";
    std::ofstream(untouched, std::ios::binary) << "cat\r\nbird";
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(untouched, anHourAgo);
    const auto untouchedTime = std::filesystem::last_write_time(untouched);
    const std::string open = m_tree + "/open.txt";
    std::ofstream(open, std::ios::binary) << "open dog\nsecond line\n";

    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, open}, "Scrivlet - [" + open + "]");
    ASSERT_FALSE(m_window.empty());

    // Search > Replace in Files; Enter in the Path box starts it.
    Key("alt+s");
    Key("l");
    Type("dog");
    Key("Tab");
    Type("wolf");
    Key("Tab");
    Type(m_tree);
    Key("Return");
    // After the view's empty first line and the heading, a line for each rewritten file (four),
    // a blank and four lines of totals: the last is line 10.
    ASSERT_TRUE(WaitUntil([&] { return ReadResults(10); })) << "no totals in the results";
    Snapshot("replace_in_files");
    EXPECT_FALSE(ShowsText(11));

    for (const auto& [path, texts] : rewritten) {
        EXPECT_EQ(ReadText(path), texts.second) << path;
    }
    EXPECT_EQ(ReadText(untouched), "cat\r\nbird");
    EXPECT_EQ(std::filesystem::last_write_time(untouched), untouchedTime);

    // The open document was reloaded: what is typed into it now is saved with the new text.
    Key("Escape");
    Type("Z");
    Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return ReadText(open) == "Zopen wolf\nsecond line\n"; }))
        << ReadText(open);

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
}
