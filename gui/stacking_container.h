#pragma once

#include "gui/container.h"

#include <vector>

class InputManager;

// Children one after another along an axis, 4 pixels apart; across the axis each child takes
// the container's whole extent. The gap after every child but the last is a splitter the user
// drags to move length from one neighbour to the other.
//
// Lengths flow from pass to pass: a flexible child (resizable and not just shown again) keeps
// its share of the space in proportion to its current length, a fixed one keeps its length,
// and a hidden one takes neither space nor gap. A child shown again enters once with the
// length it had and is flexible from then on. Dragged lengths are kept in the widget history
// under the child's name + "Width" or "Height" and come back through AddChild.
//
// A child that needs a minimum length (Widget::MinimumWidth, MinimumHeight) gets it: the
// pixels it lacks come from the flexible children with length to spare. Only when the
// container is smaller than its own minimum do children run past its end.
class StackingContainer : public Container
{
public:
    enum class Axis { Horizontal, Vertical };

    // Appends the child; its length becomes the one stored for it, if any.
    void AddChild(Widget* child);
    // Takes the first child of that name (ignoring case) out without deleting it; an unknown
    // name changes nothing.
    void RemoveChild(const char* name);

    // Lays the children out inside the new rectangle.
    void SetRect(int left, int top, int width, int height) override;
    // Splitter drags, then every visible child's advance.
    void Advance() override;
    // Every visible child inside its frame band, clipped to its rectangle.
    void Render() override;
    // Along the axis, the fixed children's lengths, the others' minimums and the gaps; across
    // it, the largest minimum of a child.
    int MinimumWidth() override;
    int MinimumHeight() override;

protected:
    StackingContainer(const char* name, Widget* parent, int width, int height, Axis axis);

    // The vertical container leaves the menu bar to the GuiManager.
    virtual bool RendersChild(const Widget&) const { return true; }

private:
    int Length(const Widget& widget) const;
    int Position(const Widget& widget) const;
    void SetLength(Widget& widget, int length) const;
    static int MinimumLength(Widget& widget, Axis axis);
    int MinimumExtent(Axis axis);
    // A length this container may take from the widget history for a child.
    int StoredLengthWithinReach(Widget& child, int stored) const;
    const char* LengthKeySuffix() const;
    // Takes a pixel at a time from every visible resizable child until the children fit.
    void ShrinkToFit(int& remaining);
    // Each flexible child's part of `remaining` into m_shares, at least its minimum.
    void ShareOut(int remaining, long long sum, int flexibleCount);
    void DragSplitters(const InputManager& input);
    // Moves the splitter between a and b to `mouse`, neither getting below the minimum.
    void DragSplitter(Widget& a, Widget& b, int mouse);

    Axis m_axis;
    Widget* m_dragChild = nullptr;  // the child before the splitter being dragged
    // Per child, during a layout: the flexible ones' lengths and minimums. Kept between
    // passes so that a layout does not allocate.
    std::vector<int> m_shares;
    std::vector<int> m_minimums;
};
