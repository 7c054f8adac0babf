#pragma once

#include "gui/widget.h"

class Texture;

// A clickable picture from "data/icons/" (the close buttons of the panels), as large as its
// picture. The owner places it and asks WasClicked once per advance.
class IconButton : public Widget
{
public:
    // A missing icon is a fatal assertion; going on leaves a button with no picture and no
    // size, which is never clicked.
    IconButton(const char* name, const char* iconFile, Widget* owner);

    // True in the frame the left button goes up over the button after going down on it. A
    // press on the button is taken from the frame's input, so widgets advancing later do not
    // see it.
    bool WasClicked();
    // The picture moves one pixel right and down while it is held down.
    void Render() override;

    Texture* m_texture = nullptr;  // owned by the resource manager; null when the icon is missing
    bool m_pressed = false;
};
