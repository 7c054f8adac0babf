/*
 * Locates the lines of a results view in a picture of the window, by the colour of its
 * current-line band. SetUp writes that colour and the heights into the settings before a test
 * starts the editor. ReadResults stores the picture and the geometry found in it in m_screen and
 * m_lines; ShowsText and DoubleClickResult work from these, so it has to run first and again after
 * the window changes.
 */
#include "e2e/results_view_on_x.h"

#include "e2e/screen_reader.h"
#include "e2e/virtual_display.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Must equal the 0,255,0 that SetUp writes as highlight colours.
constexpr uint32_t kBandColour = 0x00ff00;
constexpr int kMinBandWidth = 300;
// The view's close button sits at the right end of its first lines.
constexpr int kCloseButtonRoom = 40;

}  // namespace

void ResultsViewOnX::SetUp()
{
    EditorOnX::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // Appending keeps what the history file already holds.
    std::ofstream(Home() + "/widget_history.txt", std::ios::app)
        << "DocContainerOuterHeight = 250\nOutputWindowHeight = 250\n";
    std::ofstream(Home() + "/local_settings.txt")
        << "GuiHighlightColour = 0,255,0\nGuiStrongHighlightColour = 0,255,0\n";
}

bool ResultsViewOnX::ReadResults(int line)
{
    m_screen = ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
    m_lines = FindResultLines();
    return ShowsText(line);
}

ResultLines ResultsViewOnX::FindResultLines() const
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
        // Only the outermost matches count, so text drawn over the band does not split a row.
        const bool inBand = right - left >= kMinBandWidth;
        if (inBand && lines.IsFound() && y == lines.top - 1) {
            // The scan goes upwards, so each further row becomes the new top: rows 520 up to 505
            // give top 505 and height 16, and LineTop(1) is 504 + 16 = 520.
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

bool ResultsViewOnX::ShowsText(int line) const
{
    // The line must fit in the window as a whole, because PixelAt does not check its range.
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

uint32_t ResultsViewOnX::PixelAt(int x, int y) const
{
    return m_screen[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

void ResultsViewOnX::DoubleClickResult(int line)
{
    EXPECT_TRUE(m_display->Click(m_window, m_lines.left + 100, m_lines.LineMiddle(line), 2));
}
