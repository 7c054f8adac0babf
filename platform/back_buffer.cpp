/*
 * Keeps the clip rectangle by storing the requested clip and the optional limit separately and
 * intersecting them with the buffer whenever either changes. Both limit methods rerun SetClipRect
 * with the stored request, so lifting a limit brings back the part of the clip it had hidden.
 */
#include "platform/back_buffer.h"

#include <algorithm>

BackBuffer g_backBuffer;

void BackBuffer::Resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u);
    // A limit still in force cuts this clip too.
    SetClipRect(0, 0, m_width, m_height);
}

void BackBuffer::SetClipRect(int x, int y, int width, int height)
{
    m_askedX = x;
    m_askedY = y;
    m_askedWidth = width;
    m_askedHeight = height;
    int minLeft = 0;
    int minTop = 0;
    int maxRight = m_width;
    int maxBottom = m_height;
    if (m_limited) {
        minLeft = std::clamp(m_limitX, 0, m_width);
        minTop = std::clamp(m_limitY, 0, m_height);
        // The lower bound minLeft keeps the range ordered, as std::clamp requires; a limit wholly
        // outside the buffer leaves an empty range.
        maxRight = std::clamp(m_limitX + m_limitWidth, minLeft, m_width);
        maxBottom = std::clamp(m_limitY + m_limitHeight, minTop, m_height);
    }
    const int left = std::clamp(x, minLeft, maxRight);
    const int top = std::clamp(y, minTop, maxBottom);
    // Measured from the unclamped x: with a 100-wide buffer and no limit, x -10 and width 30 give
    // left 0, right 20.
    const int right = std::clamp(x + width, left, maxRight);
    const int bottom = std::clamp(y + height, top, maxBottom);
    m_clipX = left;
    m_clipY = top;
    m_clipWidth = right - left;
    m_clipHeight = bottom - top;
}

void BackBuffer::GetClipRect(int* x, int* y, int* width, int* height) const
{
    *x = m_clipX;
    *y = m_clipY;
    *width = m_clipWidth;
    *height = m_clipHeight;
}

void BackBuffer::LimitDrawing(int x, int y, int width, int height)
{
    m_limited = true;
    m_limitX = x;
    m_limitY = y;
    m_limitWidth = width;
    m_limitHeight = height;
    SetClipRect(m_askedX, m_askedY, m_askedWidth, m_askedHeight);
}

void BackBuffer::LiftLimit()
{
    m_limited = false;
    SetClipRect(m_askedX, m_askedY, m_askedWidth, m_askedHeight);
}

bool BackBuffer::ClipRectangle(int* x, int* y, int* width, int* height) const
{
    const int left = std::max(*x, m_clipX);
    const int top = std::max(*y, m_clipY);
    const int right = std::min(*x + *width, m_clipX + m_clipWidth);
    const int bottom = std::min(*y + *height, m_clipY + m_clipHeight);
    // Rectangles that only touch count as empty, and the caller's values then stay unchanged.
    if (right <= left || bottom <= top) {
        return false;
    }
    *x = left;
    *y = top;
    *width = right - left;
    *height = bottom - top;
    return true;
}
