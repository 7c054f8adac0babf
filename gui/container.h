#pragma once

#include "gui/widget.h"
#include "lib/cached_list.h"

// A widget that holds others. It does not own them: whoever made a child deletes it, after
// taking it out of its container. Containers are never focused themselves.
class Container : public Widget
{
public:
    Container(const char* name, Widget* parent, int width, int height);

    // The first child, in order, that answers for the point; this container when none does
    // but it holds the point itself.
    Widget* GetWidgetAt(int x, int y) override;
    // Children first, depth first, hidden ones included; then this container's own name.
    Widget* GetWidgetByName(const char* name) override;
    // Our own name shows this container; any other goes to the first child that knows it.
    void Show(const char* name) override;

    int NumChildren() const { return m_children.Size(); }
    // Null for an index that is not valid.
    Widget* GetChild(int index) { return m_children.GetData(index); }
    // The child's index, or -1 when it is not one of ours.
    int IndexOf(const Widget* child);

protected:
    CachedList<Widget*> m_children;  // in insertion order, not owned
};
