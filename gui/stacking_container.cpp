#include "gui/stacking_container.h"

#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "lib/string_utils.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGap = 4;
// The splitter answers a little beyond its gap, towards the next child.
constexpr int kSplitterReach = 5;
constexpr int kMinimumDraggedWidth = 30;
constexpr int kMinimumDraggedHeight = 50;
// Far beyond any screen; a length read back from the (user-editable) widget history is kept
// within it, or within the window when there is one, so that sums of lengths and positions
// stay well inside an int.
constexpr int kLargestStoredLength = 1 << 16;

bool IsFlexible(const Widget& child)
{
    return child.m_resizable && child.m_hiddenState != HiddenState::Reshown;
}

// A flexible child's part of `remaining`, in proportion to its length. Lengths that sum to 0
// say nothing about proportions, so then every flexible child gets the same part.
int ShareOf(int length, long long sum, int remaining, int flexibleCount)
{
    const double share = sum != 0
                             ? static_cast<double>(length) / static_cast<double>(sum) * remaining
                             : static_cast<double>(remaining) / flexibleCount;
    return static_cast<int>(share + 0.5);
}

}  // namespace

StackingContainer::StackingContainer(const char* name, Widget* parent, int width, int height,
                                     Axis axis)
    : Container(name, parent, width, height), m_axis(axis)
{
}

int StackingContainer::Length(const Widget& widget) const
{
    return m_axis == Axis::Horizontal ? widget.m_width : widget.m_height;
}

int StackingContainer::Position(const Widget& widget) const
{
    return m_axis == Axis::Horizontal ? widget.m_left : widget.m_top;
}

void StackingContainer::SetLength(Widget& widget, int length) const
{
    (m_axis == Axis::Horizontal ? widget.m_width : widget.m_height) = length;
}

int StackingContainer::MinimumLength(Widget& widget, Axis axis)
{
    return axis == Axis::Horizontal ? widget.MinimumWidth() : widget.MinimumHeight();
}

const char* StackingContainer::LengthKeySuffix() const
{
    return m_axis == Axis::Horizontal ? "Width" : "Height";
}

// No less than the child needs, and no more than the window holds: a child shown again enters
// with its stored length, which must not push everything else out of the window.
int StackingContainer::StoredLengthWithinReach(Widget& child, int stored) const
{
    int largest = kLargestStoredLength;
    if (g_windowManager) {
        const int window =
            m_axis == Axis::Horizontal ? g_windowManager->m_width : g_windowManager->m_height;
        if (window > 0) {
            largest = std::min(largest, window);
        }
    }
    const int smallest = std::min(std::max(0, MinimumLength(child, m_axis)), largest);
    return std::clamp(stored, smallest, largest);
}

void StackingContainer::AddChild(Widget* child)
{
    m_children.PutData(child);
    if (g_widgetHistory) {
        const std::string key = std::string(child->GetName()) + LengthKeySuffix();
        const int stored = g_widgetHistory->GetInt(key.c_str(), Length(*child));
        SetLength(*child, StoredLengthWithinReach(*child, stored));
    }
}

int StackingContainer::MinimumWidth()
{
    return MinimumExtent(Axis::Horizontal);
}

int StackingContainer::MinimumHeight()
{
    return MinimumExtent(Axis::Vertical);
}

int StackingContainer::MinimumExtent(Axis axis)
{
    int extent = 0;
    int visible = 0;
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget& child = *m_children.GetData(i);
        if (child.IsHidden()) {
            continue;
        }
        ++visible;
        if (axis != m_axis) {
            extent = std::max(extent, MinimumLength(child, axis));
        } else {
            extent += child.m_resizable ? std::max(0, MinimumLength(child, axis)) : Length(child);
        }
    }
    if (axis == m_axis && visible > 1) {
        extent += (visible - 1) * kGap;
    }
    return extent;
}

void StackingContainer::RemoveChild(const char* name)
{
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget* child = m_children.GetData(i);
        if (StringEqualsNoCase(child->GetName(), name)) {
            if (m_dragChild == child) {
                m_dragChild = nullptr;
            }
            m_children.RemoveData(i);
            return;
        }
    }
}

void StackingContainer::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);

    // The first visible child has no gap before it, hence the 4 given back here.
    int remaining = Length(*this) + kGap;
    long long sum = 0;
    int flexibleCount = 0;
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget& child = *m_children.GetData(i);
        if (child.IsHidden()) {
            continue;
        }
        remaining -= kGap;
        if (IsFlexible(child)) {
            sum += Length(child);
            ++flexibleCount;
        } else {
            // A child shown again comes back with at least the length it needs.
            if (child.m_resizable) {
                SetLength(child, std::max(Length(child), MinimumLength(child, m_axis)));
            }
            remaining -= Length(child);
        }
    }
    // A column of panels may overflow at the bottom, but a row squeezes its children.
    if (m_axis == Axis::Horizontal) {
        ShrinkToFit(remaining);
    }
    ShareOut(remaining, sum, flexibleCount);

    int position = Position(*this);
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget& child = *m_children.GetData(i);
        if (child.IsHidden()) {
            continue;
        }
        const int length = IsFlexible(child) ? m_shares[static_cast<size_t>(i)] : Length(child);
        if (m_axis == Axis::Horizontal) {
            child.SetRect(position, m_top, length, m_height);
        } else {
            child.SetRect(m_left, position, m_width, length);
        }
        child.m_hiddenState = HiddenState::Shown;
        position += length + kGap;
    }
}

// In proportion to the children's lengths, except that a child with a minimum gets it: the
// pixels it lacks come from the flexible child with the most to spare, then the next.
void StackingContainer::ShareOut(int remaining, long long sum, int flexibleCount)
{
    const size_t count = static_cast<size_t>(m_children.Size());
    m_shares.assign(count, 0);
    m_minimums.assign(count, 0);
    int lacking = 0;
    for (size_t i = 0; i < count; ++i) {
        Widget& child = *m_children.GetData(static_cast<int>(i));
        if (child.IsHidden() || !IsFlexible(child)) {
            continue;
        }
        int share = ShareOf(Length(child), sum, remaining, flexibleCount);
        const int minimum = MinimumLength(child, m_axis);
        if (minimum > 0 && share < minimum) {
            lacking += minimum - share;
            share = minimum;
        }
        m_shares[i] = share;
        m_minimums[i] = std::max(0, minimum);
    }
    while (lacking > 0) {
        size_t richest = count;
        int spare = 0;
        for (size_t i = 0; i < count; ++i) {
            if (m_shares[i] - m_minimums[i] > spare) {
                spare = m_shares[i] - m_minimums[i];
                richest = i;
            }
        }
        // Smaller than the children's minimums: they run past the end.
        if (richest == count) {
            return;
        }
        const int taken = std::min(spare, lacking);
        m_shares[richest] -= taken;
        lacking -= taken;
    }
}

void StackingContainer::ShrinkToFit(int& remaining)
{
    while (remaining < 0) {
        int shrunk = 0;
        for (int i = 0; i < m_children.Size(); ++i) {
            Widget& child = *m_children.GetData(i);
            if (!child.IsHidden() && child.m_resizable) {
                SetLength(child, Length(child) - 1);
                ++shrunk;
            }
        }
        // Children that are all fixed stay as they are and run past the end.
        if (shrunk == 0) {
            return;
        }
        remaining += shrunk;
    }
}

void StackingContainer::Advance()
{
    if (g_inputManager && g_guiManager) {
        DragSplitters(*g_inputManager);
    }
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget* child = m_children.GetData(i);
        if (!child->IsHidden()) {
            child->Advance();
        }
    }
}

void StackingContainer::DragSplitters(const InputManager& input)
{
    // Letting go ends a drag wherever the mouse is, also outside the container.
    if (input.m_lmbUnClicked) {
        m_dragChild = nullptr;
    }
    if (!ContainsPoint(input.m_mouseX, input.m_mouseY)) {
        return;
    }
    const bool horizontal = m_axis == Axis::Horizontal;
    const int mouse = horizontal ? input.m_mouseX : input.m_mouseY;
    const int velocity = horizontal ? input.m_mouseVelX : input.m_mouseVelY;
    const int sizingCursor =
        horizontal ? MouseCursorState::SizeWestEast : MouseCursorState::SizeNorthSouth;
    MouseCursorState& cursor = g_guiManager->m_cursor;

    bool resized = false;
    // Hidden children are not skipped: their stale lengths still move the splitters after them.
    int edge = Position(*this);
    for (int i = 0; i + 1 < m_children.Size(); ++i) {
        Widget& a = *m_children.GetData(i);
        Widget& b = *m_children.GetData(i + 1);
        edge += Length(a);
        const bool overSplitter = mouse >= edge && mouse <= edge + kSplitterReach;
        if (!m_dragChild && overSplitter && a.m_resizable && b.m_resizable &&
            b.m_hiddenState == HiddenState::Shown) {
            cursor.RequestCursor(sizingCursor);
            if (input.m_lmbClicked) {
                m_dragChild = &a;
            }
        }
        if (input.m_lmb && m_dragChild == &a && velocity != 0) {
            DragSplitter(a, b, mouse);
            resized = true;
        }
        edge += kGap;
    }
    if (m_dragChild) {
        cursor.RequestCursor(sizingCursor);
    }
    if (resized) {
        SetRect(m_left, m_top, m_width, m_height);
    }
}

void StackingContainer::DragSplitter(Widget& a, Widget& b, int mouse)
{
    const int dragged = m_axis == Axis::Horizontal ? kMinimumDraggedWidth : kMinimumDraggedHeight;
    const int minimumA = std::max(dragged, MinimumLength(a, m_axis));
    const int minimumB = std::max(dragged, MinimumLength(b, m_axis));
    int newA = mouse - Position(a);
    int newB = Position(b) + Length(b) - mouse;
    if (newA < minimumA) {
        newB -= minimumA - newA;
        newA = minimumA;
    } else if (newB < minimumB) {
        newA -= minimumB - newB;
        newB = minimumB;
    }
    SetLength(a, newA);
    SetLength(b, newB);
    if (g_widgetHistory) {
        g_widgetHistory->SetInt((std::string(a.GetName()) + LengthKeySuffix()).c_str(), newA);
        g_widgetHistory->SetInt((std::string(b.GetName()) + LengthKeySuffix()).c_str(), newB);
    }
}

void StackingContainer::Render()
{
    for (int i = 0; i < m_children.Size(); ++i) {
        Widget& child = *m_children.GetData(i);
        if (child.IsHidden() || !RendersChild(child)) {
            continue;
        }
        if (g_guiManager) {
            g_guiManager->DrawWidgetFrame(child.m_left, child.m_top, child.m_width, child.m_height);
        }
        ScopedClip clip(child.m_left, child.m_top, child.m_width, child.m_height);
        child.Render();
    }
}
