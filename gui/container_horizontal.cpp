/*
 * Picks the horizontal axis for StackingContainer, which supplies all other behaviour.
 */
#include "gui/container_horizontal.h"

ContainerHorizontal::ContainerHorizontal(const char* name, Widget* parent)
    : StackingContainer(name, parent, 20, 20, Axis::Horizontal)
{
}
