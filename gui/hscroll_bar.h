#pragma once

#include "gui/widget.h"

// The horizontal scroll bar of a scrolling widget (its owner), which places, advances and
// draws it every frame and hears from it as "HScroll" with a signed amount in pixels: 30 a
// click on an arrow, the thumb's length a click on the track, and the distance a thumb drag
// moved. There is no wheel and no repeat; a drag stops 180 units short of the total.
class HScrollBar : public Widget
{
public:
    // Named "HScrollBar", 20 x 20, with the owner as parent.
    explicit HScrollBar(Widget* owner);
    // A bar that goes in the middle of a thumb drag gives the mouse back.
    ~HScrollBar() override;

    // The arrow buttons are square: as wide as the bar is high.
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    void SetTotal(int total) { m_total = total; }
    void SetPosition(int position) { m_position = position; }
    void SetPage(int page) { m_page = page; }

    // The thumb's edges in window coordinates (the right one inclusive).
    int ThumbLeft() const;
    int ThumbRight() const;

private:
    // Pixels of track per unit of content; 0 when there is no content to measure against.
    double PixelsPerUnit() const;
    // The page is so small a part of the content that the thumb is drawn longer than its share.
    bool ThumbLengthened() const;
    void Click(int mouseX);
    void Drag(int mouseX);

    Widget* m_owner;  // not owned
    int m_total = 0;
    int m_position = 0;
    int m_page = 0;
    bool m_dragging = false;
    int m_dragOffset = 0;  // mouse x less the thumb's left edge when the drag started
    int m_arrowSize = 20;
};
