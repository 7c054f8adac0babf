#include "gui/hscroll_bar.h"

#include "gui/chevron.h"
#include "gui/gui_manager.h"
#include "gui/scroll_request.h"
#include "platform/drawing.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kArrowStep = 30;
// A drag stops this far short of the total, so that the end of the content stays in view.
constexpr int kDragEndMargin = 180;
// A thumb for a page that is a sliver of very wide content is drawn this long, so that it can
// be seen and taken; the track it travels is shortened to match.
constexpr int kShortestThumb = 16;

}  // namespace

HScrollBar::HScrollBar(Widget* owner)
    : Widget("HScrollBar", owner, 20, 20), m_owner(owner)
{
}

HScrollBar::~HScrollBar()
{
    if (g_guiManager && g_guiManager->m_cursor.m_capture == this) {
        g_guiManager->m_cursor.m_capture = nullptr;
    }
}

void HScrollBar::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    m_arrowSize = height;
}

bool HScrollBar::ThumbLengthened() const
{
    const int track = m_width - 2 * m_arrowSize;
    return m_total > m_page && static_cast<double>(m_page) * track / m_total < kShortestThumb;
}

double HScrollBar::PixelsPerUnit() const
{
    if (m_total <= 0) {
        return 0.0;
    }
    const int track = m_width - 2 * m_arrowSize;
    if (!ThumbLengthened()) {
        return static_cast<double>(track) / m_total;
    }
    // The lengthened thumb's left edge travels the rest of the track while the position goes
    // from 0 to the last full page.
    return std::max(0.0, static_cast<double>(track - kShortestThumb) / (m_total - m_page));
}

int HScrollBar::ThumbLeft() const
{
    return static_cast<int>(m_position * PixelsPerUnit()) + m_arrowSize + m_left;
}

int HScrollBar::ThumbRight() const
{
    if (ThumbLengthened()) {
        return ThumbLeft() + kShortestThumb - 1;
    }
    const double right = std::ceil((m_page + m_position) * PixelsPerUnit());
    return static_cast<int>(right) + m_left + m_arrowSize - 1;
}

void HScrollBar::Advance()
{
    if (!g_inputManager || !g_guiManager || !m_owner) {
        return;
    }
    const InputManager& input = *g_inputManager;
    if (!g_guiManager->m_cursor.m_capture) {
        m_dragging = false;
    }
    if ((input.m_lmbClicked || input.m_lmbDoubleClicked) &&
        ContainsPoint(input.m_mouseX, input.m_mouseY)) {
        Click(input.m_mouseX);
    } else if (input.m_lmb && m_dragging) {
        Drag(input.m_mouseX);
    }
}

void HScrollBar::Click(int mouseX)
{
    const int thumbLeft = ThumbLeft();
    const int thumbRight = ThumbRight();
    const int thumbLength = thumbRight - thumbLeft;
    if (mouseX < m_left + m_arrowSize) {
        SendScrollRequest(*m_owner, "HScroll", -kArrowStep);
    } else if (mouseX < thumbLeft) {
        SendScrollRequest(*m_owner, "HScroll", -thumbLength);
    } else if (mouseX > m_left + m_width - m_arrowSize) {
        SendScrollRequest(*m_owner, "HScroll", kArrowStep);
    } else if (mouseX > thumbRight) {
        SendScrollRequest(*m_owner, "HScroll", thumbLength);
    } else if (!g_guiManager->m_cursor.m_capture) {
        g_guiManager->m_cursor.m_capture = this;
        m_dragging = true;
        m_dragOffset = mouseX - thumbLeft;
    }
}

void HScrollBar::Drag(int mouseX)
{
    const double pixelsPerUnit = PixelsPerUnit();
    if (pixelsPerUnit <= 0.0) {
        return;
    }
    // Limited before the conversion, which keeps a big move over vast content within an int.
    double wanted = (mouseX - m_dragOffset - m_left - m_arrowSize) / pixelsPerUnit;
    wanted = std::max(wanted, 0.0);
    wanted = std::min(wanted, static_cast<double>(m_total - kDragEndMargin));
    const int position = static_cast<int>(wanted);
    if (position != m_position) {
        SendScrollRequest(*m_owner, "HScroll", position - m_position);
        m_position = position;
    }
}

void HScrollBar::Render()
{
    if (!g_guiManager) {
        return;
    }
    GuiManager& gui = *g_guiManager;
    const int thumbLeft = ThumbLeft();
    const int thumbRight = std::min(ThumbRight(), m_left + m_width - m_arrowSize);
    DrawFilledBox(m_left + 1, m_top + 1, m_width - 2, m_height - 2,
                  gui.m_colours[GuiColour::FrameContrast2]);
    DrawOutlineBox(m_left, m_top, m_width, m_height, gui.m_colours[GuiColour::FrameContrast3]);
    gui.DrawShadedBoxDown(thumbLeft - 1, m_top, thumbRight - thumbLeft + 2, m_height);

    gui.DrawShadedBoxDown(m_left, m_top, m_arrowSize, m_height);
    DrawChevron(kChevronLeft, m_left, m_top);
    const int rightButton = m_left + m_width - m_arrowSize;
    gui.DrawShadedBoxDown(rightButton, m_top, m_arrowSize, m_height);
    DrawChevron(kChevronRight, rightButton, m_top);
}
