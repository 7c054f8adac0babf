/*
 * Saves the clip rectangle on construction and restores it on destruction, so nested objects must
 * end in reverse order, as locals do.
 */
#include "gui/scoped_clip.h"

#include "platform/window_manager.h"

ScopedClip::ScopedClip(int left, int top, int width, int height)
{
    if (g_windowManager) {
        g_windowManager->GetClipRect(&m_left, &m_top, &m_width, &m_height);
        g_windowManager->SetClipRect(left, top, width, height);
    }
}

ScopedClip::~ScopedClip()
{
    if (g_windowManager) {
        g_windowManager->SetClipRect(m_left, m_top, m_width, m_height);
    }
}
