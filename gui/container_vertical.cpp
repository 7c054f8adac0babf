/*
 * Stacks children downwards and leaves the one named "MenuBar", in any case, out of its own
 * drawing.
 */
#include "gui/container_vertical.h"

#include "lib/string_utils.h"

ContainerVertical::ContainerVertical(const char* name, Widget* parent, int width, int height)
    : StackingContainer(name, parent, width, height, Axis::Vertical)
{
}

bool ContainerVertical::RendersChild(const Widget& child) const
{
    return !StringEqualsNoCase(child.GetName(), "MenuBar");
}
