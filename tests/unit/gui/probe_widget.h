#pragma once

#include "gui/widget.h"
#include "platform/window_manager.h"

// A widget that counts its advances and draws and remembers the clip it was drawn under.
class ProbeWidget : public Widget
{
public:
    ProbeWidget(const char* name, int width, int height, Widget* parent = nullptr)
        : Widget(name, parent, width, height)
    {
    }

    void Advance() override { ++m_advances; }
    void Render() override
    {
        ++m_renders;
        g_windowManager->GetClipRect(&m_clip[0], &m_clip[1], &m_clip[2], &m_clip[3]);
    }

    int m_advances = 0;
    int m_renders = 0;
    int m_clip[4] = {};
};
