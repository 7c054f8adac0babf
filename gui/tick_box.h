#pragma once

#include "gui/widget.h"

#include <string>

// A labelled on/off box whose state outlives the run in the widget history under its own name.
// A click anywhere on the box or its label toggles it, as do "Toggle" and its Alt hotkey.
class TickBox : public Widget
{
public:
    TickBox(const char* name, Widget* owner);

    void SetLabel(const char* text);
    // Alt with the label's character at `index` sends "Toggle" to this box; the character is
    // underlined. An index outside the label gives no hotkey.
    void SetHotkey(int index);

    // "Toggle", "Select" and "Clear"; anything else is not handled.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    void Advance() override;
    // Grows the widget's rectangle over the label it has just drawn, so that the label takes
    // clicks too; the owner places the box again before the next frame.
    void Render() override;

    std::string m_label;
    int m_hotkeyOffset = -1;  // pixels from the label's start to its hotkey letter
    bool m_ticked = false;

private:
    void SetTicked(bool ticked);
};
