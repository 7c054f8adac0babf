#pragma once

#include "gui/stacking_container.h"

// Children from top to bottom, each as wide as the container. Fixed children that do not fit
// leave the flexible ones zero or negative heights rather than being squeezed; a dragged
// splitter leaves each neighbour at least 50 pixels.
class ContainerVertical : public StackingContainer
{
public:
    ContainerVertical(const char* name, Widget* parent, int width, int height);

protected:
    // The menu bar is drawn by the GuiManager after everything else, so that its open menus
    // lie over the rest of the window.
    bool RendersChild(const Widget& child) const override;
};
