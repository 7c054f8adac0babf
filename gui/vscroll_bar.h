#pragma once

#include "gui/widget.h"

// The vertical scroll bar of a scrolling widget (its owner), which places, advances and draws
// it every frame and hears from it as "VScroll" with a signed amount in the owner's units:
// from the wheel (accelerating while it spins), the arrow buttons held down, page clicks on
// the track and thumb drags. The bar's own position follows only the owner's SetPosition.
class VScrollBar : public Widget
{
public:
    // Named "VScrollBar", 15 x 20, with the owner as parent.
    explicit VScrollBar(Widget* owner);
    // A bar that goes in the middle of a thumb drag gives the mouse back.
    ~VScrollBar() override;

    // The arrow buttons are square: as high as the bar is wide.
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    void SetTotal(int total) { m_total = total; }
    int Total() const { return m_total; }
    void SetPage(int page) { m_page = page; }
    // Moves a drag's anchor along with the thumb, so that a drag stays in step with what the
    // owner made of it.
    void SetPosition(int position);

    // The thumb's edges in window coordinates; it is never shorter than 16 pixels.
    int ThumbTop() const;
    int ThumbBottom() const;

    // Units per wheel notch before acceleration, and per second while an arrow is held;
    // chosen by the owner.
    int m_wheelStep = 1;

private:
    // Pixels of track per unit of content; 0 when there is no content to measure against.
    double PixelsPerUnit() const;
    int ThumbLength() const;
    // Each sets the amount to scroll this frame when its input is there, a later one
    // overriding an earlier one: the wheel (while the owner has the focus), then arrow holds,
    // page clicks and the start of a thumb drag, then the drag itself.
    void Wheel(int& delta);
    void Click(int mouseY, int& delta);
    void Drag(int mouseY, int& delta) const;

    Widget* m_owner;  // not owned
    int m_total = 0;
    int m_position = 0;
    int m_page = 0;
    bool m_dragging = false;
    int m_dragAnchor = 0;  // mouse y where the drag started, moved along with the thumb
    int m_arrowSize = 15;
    double m_wheelSpeed = 0.0;
};
