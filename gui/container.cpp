/*
 * Passes point hits, name lookups and show requests down a tree of widgets. Each search walks the
 * children in insertion order and stops at the first that answers, so the order of insertion
 * decides between overlapping or equally named children.
 */
#include "gui/container.h"

#include "lib/string_utils.h"

Container::Container(const char* name, Widget* parent, int width, int height)
    : Widget(name, parent, width, height)
{
    m_focusable = false;
}

Widget* Container::GetWidgetAt(int x, int y)
{
    if (IsHidden()) {
        return nullptr;
    }
    for (int i = 0; i < m_children.Size(); ++i) {
        if (Widget* hit = m_children.GetData(i)->GetWidgetAt(x, y)) {
            return hit;
        }
    }
    return ContainsPoint(x, y) ? this : nullptr;
}

Widget* Container::GetWidgetByName(const char* name)
{
    for (int i = 0; i < m_children.Size(); ++i) {
        if (Widget* found = m_children.GetData(i)->GetWidgetByName(name)) {
            return found;
        }
    }
    return Widget::GetWidgetByName(name);
}

void Container::Show(const char* name)
{
    if (StringEqualsNoCase(name, GetName())) {
        Widget::Show(name);
        return;
    }
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget* child = m_children.GetData(i);
        // GetWidgetByName looks through the child's whole subtree, so the request goes down one
        // level at a time until it reaches the named widget. A name nobody knows changes nothing.
        if (child->GetWidgetByName(name)) {
            child->Show(name);
            return;
        }
    }
}

int Container::IndexOf(const Widget* child)
{
    for (int i = 0; i < m_children.Size(); ++i) {
        if (m_children.GetData(i) == child) {
            return i;
        }
    }
    return -1;
}
