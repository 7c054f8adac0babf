/*
 * Turns wheel, arrow, track and thumb input into one signed amount per frame for the owner, and
 * draws the bar. The bar does not move itself: Advance sends the amount, and the owner answers
 * with SetPosition, which also moves the anchor of a running drag. The thumb's geometry is worked
 * out from total, page and position on each use, so clicks, drags and drawing agree. A drag holds
 * the mouse capture in the GuiManager's cursor and lasts no longer than that capture.
 */
#include "gui/vscroll_bar.h"

#include "gui/chevron.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "gui/scroll_request.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/drawing.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kShortestThumb = 16;
// Wheel speed gained per notch; the speed decays by five times its value per second.
constexpr double kWheelAcceleration = 0.075;
constexpr double kWheelDecayPerSecond = 5.0;

}  // namespace

VScrollBar::VScrollBar(Widget* owner)
    : Widget("VScrollBar", owner, 15, 20), m_owner(owner)
{
}

VScrollBar::~VScrollBar()
{
    // Otherwise the cursor would keep a pointer to a destroyed widget. A capture held by another
    // widget is left alone.
    if (g_guiManager && g_guiManager->m_cursor.m_capture == this) {
        g_guiManager->m_cursor.m_capture = nullptr;
    }
}

void VScrollBar::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    m_arrowSize = width;
}

void VScrollBar::SetPosition(int position)
{
    if (position != m_position) {
        // At 0.5 pixels per unit, a move from 10 to 20 shifts the anchor by 5 pixels, so the next
        // Drag sees only the mouse movement not yet scrolled. Adding 0.5 before floor rounds to
        // the nearest pixel for moves in both directions.
        const double pixels = PixelsPerUnit() * (position - m_position);
        m_dragAnchor += static_cast<int>(std::floor(pixels + 0.5));
        m_position = position;
    }
}

double VScrollBar::PixelsPerUnit() const
{
    if (m_total <= 0) {
        return 0.0;
    }
    // A bar 200 high with 15 pixel arrows has a track of 200 - 30 - 3 = 167 pixels; with a total
    // of 334 that is 0.5 pixels per unit.
    const int track = m_height - 2 * m_arrowSize - 3;
    return static_cast<double>(track) / m_total;
}

int VScrollBar::ThumbTop() const
{
    return static_cast<int>(PixelsPerUnit() * m_position) + m_arrowSize + m_top;
}

int VScrollBar::ThumbLength() const
{
    // At 0.5 pixels per unit a page of 100 gives 50 pixels, while a page of 10 would give 5 and is
    // raised to 16.
    return static_cast<int>(std::max<double>(kShortestThumb, PixelsPerUnit() * m_page));
}

int VScrollBar::ThumbBottom() const
{
    return ThumbTop() + ThumbLength();
}

void VScrollBar::Advance()
{
    if (!g_inputManager || !g_guiManager || !m_owner) {
        return;
    }
    const InputManager& input = *g_inputManager;
    int delta = 0;
    if (g_guiManager->m_focus == m_owner) {
        Wheel(delta);
    }
    // Losing the capture is what ends a drag. This stands before Click, which ignores everything
    // while m_dragging is set, so that a new drag can start in the same frame.
    if (!g_guiManager->m_cursor.m_capture) {
        m_dragging = false;
    }
    Click(input.m_mouseY, delta);
    if (input.m_lmb && m_dragging) {
        Drag(input.m_mouseY, delta);
    }
    // Keeps the position from going below 0: at position 3, an amount of -10 becomes -3.
    delta = std::max(delta, -m_position);
    if (delta != 0) {
        SendScrollRequest(*m_owner, "VScroll", delta);
    }
}

void VScrollBar::Wheel(int& delta)
{
    const int notches = g_inputManager->m_mouseVelZ;
    // A slow frame lets the speed die down to nothing, never turn it round.
    m_wheelSpeed *= std::max(0.0, 1.0 - kWheelDecayPerSecond * g_advanceTime);
    // The speed grows the same for both directions; the sign comes from the notches. From rest
    // with a step of 40, one notch gives 0.075 * 40 = 3 units, and two in one frame give 0.15 * 80
    // = 12. Positive notches scroll up, hence the minus below.
    m_wheelSpeed += std::abs(notches) * kWheelAcceleration;
    const int units = notches * m_wheelStep;
    // Shift scrolls exactly a step a notch.
    delta = g_keys[KeyCode::Shift] ? -units : static_cast<int>(-(m_wheelSpeed * units));
}

void VScrollBar::Click(int mouseY, int& delta)
{
    const InputManager& input = *g_inputManager;
    Widget*& capture = g_guiManager->m_cursor.m_capture;
    // A running drag belongs to Drag alone, and a capture held by another widget keeps the bar out
    // of its mouse input.
    if (m_dragging || !ContainsPoint(input.m_mouseX, mouseY) || (capture && capture != this)) {
        return;
    }
    // Holding an arrow scrolls continuously at m_wheelStep units a second.
    if (input.m_lmb && mouseY < m_top + m_arrowSize) {
        delta = static_cast<int>(-m_wheelStep * g_advanceTime);
        return;
    }
    if (input.m_lmb && mouseY > m_top + m_height - m_arrowSize) {
        delta = static_cast<int>(m_wheelStep * g_advanceTime);
        return;
    }
    // Repeats let a held button go on paging. Only a plain click can grab the thumb, so paging
    // stops when the thumb arrives under the mouse.
    if (!input.m_lmbClicked && !input.m_lmbDoubleClicked && !input.m_lmbRepeat) {
        return;
    }
    if (mouseY < ThumbTop()) {
        delta = -m_page;
    } else if (mouseY > ThumbBottom()) {
        delta = m_page;
    } else if (input.m_lmbClicked && !capture) {
        capture = this;
        m_dragging = true;
        m_dragAnchor = mouseY;
    }
}

void VScrollBar::Drag(int mouseY, int& delta) const
{
    const int dy = mouseY - m_dragAnchor;
    const double pixelsPerUnit = PixelsPerUnit();
    // Besides guarding the division, a value above 0 means that m_total is above 0, so the lower
    // limit of the clamp stays below the upper one.
    if (dy == 0 || pixelsPerUnit <= 0.0) {
        return;
    }
    // Never past either end of the content. Limiting before the conversion also keeps a big
    // move over vast content within an int.
    const double units = std::clamp(dy / pixelsPerUnit, static_cast<double>(-m_position),
                                    static_cast<double>(m_total - m_position));
    // The fraction cut off is not lost. At 2 pixels per unit, a 3 pixel move gives 1 unit; once
    // the owner has applied it, the anchor has moved 2 pixels and the third is left for the next
    // frame.
    delta = static_cast<int>(units);
}

void VScrollBar::Render()
{
    if (!g_guiManager) {
        return;
    }
    GuiManager& gui = *g_guiManager;
    ScopedClip clip(m_left, m_top, m_width, m_height);
    const int thumbTop = ThumbTop();
    // A thumb raised to its shortest length can reach into the lower arrow near the end of the
    // content, so the drawn part stops there.
    const int thumbBottom = std::min(ThumbBottom(), m_top + m_height - m_arrowSize);
    DrawOutlineBox(m_left, m_top, m_width, m_height, gui.m_colours[GuiColour::FrameContrast3]);
    DrawFilledBox(m_left + 1, m_top + 1, m_width - 2, m_height - 2,
                  gui.m_colours[GuiColour::FrameContrast2]);
    gui.DrawShadedBoxAcross(m_left, thumbTop, m_width, thumbBottom - thumbTop);

    // The arrows are drawn after the thumb so that they cover any overlap.
    gui.DrawShadedBoxAcross(m_left, m_top, m_width, m_arrowSize + 1);
    DrawChevron(kChevronUp, m_left, m_top);
    const int downTop = m_top + m_height - m_width - 1;
    gui.DrawShadedBoxAcross(m_left, downTop, m_width, m_arrowSize + 1);
    DrawChevron(kChevronDown, m_left, downTop);
}
