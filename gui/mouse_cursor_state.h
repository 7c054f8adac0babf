#pragma once

class Widget;

// The pointer's shape for this frame and the widget that holds the mouse. Widgets ask for a
// shape while they advance; the strongest request of the frame wins (arrow 1, I-beam 2, the
// sizing shapes 3).
class MouseCursorState
{
public:
    enum Shape { Arrow = 0, IBeam = 1, SizeWestEast = 2, SizeNorthSouth = 3 };

    // Ignored while a widget holds the mouse, for a weaker shape than the current one, or for
    // the current one; otherwise the pointer changes at once.
    void RequestCursor(int shape);
    // Start of each GuiManager advance: releasing the left button ends the capture; without a
    // capture the shape starts again from the arrow (the pointer itself is left alone).
    void BeginFrame();
    // End of each render and on every mouse move: the arrow when nothing asked for more.
    void ApplyCursor();

    // The widget that holds the mouse (a thumb or splitter being dragged); others treat the
    // left button as not theirs. A widget takes it while it is null.
    Widget* m_capture = nullptr;
    int m_shape = Arrow;
};
