// The drawing every widget shares: backgrounds, the frame band round a container's children
// and the shaded boxes of buttons and scroll bars.

#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "lib/profile_section.h"
#include "platform/drawing.h"

#include <algorithm>

namespace {

// `start` moved towards `end` by step / steps, each channel on its own, truncated.
Colour Step(const Colour& start, const Colour& end, int step, int steps)
{
    // Multiplying before dividing keeps the fraction until the end: from 200 to 100 at step 3 of 8
    // is 200 + -300 / 8 = 163. The differences are signed, so a channel may fall as well as rise.
    const auto channel = [&](uint8_t from, uint8_t to) {
        const int value = from + step * (to - from) / steps;
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    };
    // Alpha is not blended; it stays that of `start`.
    return Colour{channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b),
                  start.a};
}

}  // namespace

void GuiManager::FillBackground(int left, int top, int width, int height, bool focused)
{
    ProfileSection section("FillBackground");
    ScopedClip clip(left, top, width, height);
    DrawOutlineBox(left, top, width, height, m_colours[GuiColour::FrameContrast3]);
    DrawFilledBox(left + 1, top + 1, width - 2, height - 2,
                  m_colours[focused ? GuiColour::FocusedBackground : GuiColour::Background]);
}

// The band lies outside the rectangle, except that the left strip, four wide from left - 3, also
// covers column `left`. The caller therefore draws the contents afterwards.
void GuiManager::DrawWidgetFrame(int left, int top, int width, int height)
{
    // The horizontal strips are width + 8 long, one more than this clip, which trims them level
    // with the right strip at left + width + 4.
    ScopedClip clip(left - 3, top - 3, width + 7, height + 7);
    const Colour& frame = m_colours[GuiColour::Frame];
    DrawFilledBox(left - 3, top - 3, width + 8, 3, frame);
    DrawFilledBox(left - 3, top + height, width + 8, 4, frame);
    DrawFilledBox(left - 3, top, 4, height, frame);
    DrawFilledBox(left + width, top, 4, height, frame);
}

void GuiManager::DrawShadedBoxAcross(int left, int top, int width, int height)
{
    const Colour& start = m_colours[GuiColour::FrameInverse];
    const Colour& end = m_colours[GuiColour::FrameContrast1];
    // A copy, so that the shift by -30 leaves the shared palette alone.
    Colour outline = m_colours[GuiColour::FrameContrast3];
    outline.AddToRGB(-30, -30, -30);
    DrawOutlineBox(left, top, width, height, outline);
    DrawHLine(left + 1, top + 1, width - 2, start);
    DrawHLine(left + 1, top + height - 2, width - 2, end);
    // Dividing by the full width means the last column stops short of `end`: at width 10 it is
    // step 8 of 10. Below width 3 the loop doesn't run, so Step never divides by zero.
    for (int i = 1; i <= width - 2; ++i) {
        DrawVLine(left + i, top + 2, height - 4, Step(start, end, i, width));
    }
}

// The same shading turned on its side: colours change from row to row, and the plain `start` and
// `end` lines stand at the left and right.
void GuiManager::DrawShadedBoxDown(int left, int top, int width, int height)
{
    const Colour& start = m_colours[GuiColour::FrameInverse];
    const Colour& end = m_colours[GuiColour::FrameContrast1];
    Colour outline = m_colours[GuiColour::FrameContrast3];
    outline.AddToRGB(-30, -30, -30);
    DrawOutlineBox(left, top, width, height, outline);
    DrawVLine(left + 1, top + 1, height - 2, start);
    DrawVLine(left + width - 2, top + 1, height - 2, end);
    for (int i = 1; i <= height - 2; ++i) {
        DrawHLine(left + 2, top + i, width - 4, Step(start, end, i, height));
    }
}
