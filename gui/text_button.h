#pragma once

#include "gui/widget.h"

#include <string>

// A push button with a text label. A click sends the button's name as a command to its owner
// (sender "TextButton"); Alt with the label's hotkey letter does the same through a key
// binding.
class TextButton : public Widget
{
public:
    // hotkeyIndex: the label's letter that Alt goes with and that is underlined; a negative
    // index, or one past the label, gives no hotkey.
    TextButton(const char* name, Widget* owner, const char* label, int hotkeyIndex);

    void Advance() override;
    void Render() override;

    std::string m_label;
    int m_hotkeyIndex = -1;
    bool m_pressed = false;  // the left button went down on the button and is still held
};
