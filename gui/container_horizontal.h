#pragma once

#include "gui/stacking_container.h"

// Children from left to right, each as high as the container. When fixed children and gaps
// do not fit, every resizable child gives up a pixel at a time until they do; a dragged
// splitter leaves each neighbour at least 30 pixels.
class ContainerHorizontal : public StackingContainer
{
public:
    // 20 x 20 until its container lays it out.
    ContainerHorizontal(const char* name, Widget* parent);
};
