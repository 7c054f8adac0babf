/*
 * Keeps the pixel store and its clip rectangle in step: resizing resets the clip, and the clip is
 * held inside the pixels, so what ClipRectangle leaves of a rectangle lies within the buffer.
 */
#include "platform/back_buffer.h"

#include <algorithm>

BackBuffer g_backBuffer;

void BackBuffer::Resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u);
    SetClipRect(0, 0, m_width, m_height);
}

void BackBuffer::SetClipRect(int x, int y, int width, int height)
{
    const int left = std::clamp(x, 0, m_width);
    const int top = std::clamp(y, 0, m_height);
    // The right edge comes from the x passed in, not from `left`: x -10 with width 30 gives 0 to
    // 20. With `left` as the lower bound, a negative width gives an empty clip.
    const int right = std::clamp(x + width, left, m_width);
    const int bottom = std::clamp(y + height, top, m_height);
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

bool BackBuffer::ClipRectangle(int* x, int* y, int* width, int* height) const
{
    const int left = std::max(*x, m_clipX);
    const int top = std::max(*y, m_clipY);
    const int right = std::min(*x + *width, m_clipX + m_clipWidth);
    const int bottom = std::min(*y + *height, m_clipY + m_clipHeight);
    if (right <= left || bottom <= top) {
        // The caller's four values are left untouched here.
        return false;
    }
    *x = left;
    *y = top;
    *width = right - left;
    *height = bottom - top;
    return true;
}
