#pragma once

#include "gui/widget.h"
#include "lib/debug_utils.h"

#include <string>
#include <vector>

// A box centred in the window with lines of text and a progress bar, shown while a long
// operation runs. The operation makes it modal (GuiManager::SetModal), adds its lines, moves
// m_progress on as it goes and runs the input and render steps itself until it is done.
class ModalDialog : public Widget
{
public:
    explicit ModalDialog(Widget* parent);

    // printf-style; at most 511 characters are kept.
    void AddLine(const char* format, ...) SCRIVLET_PRINTF_FORMAT(2, 3);

    // Sizes the box to its widest line, between 100 pixels and the window's width less 50, and
    // centres it in the window.
    void Advance() override;
    // Leaves the clip set to the box for the rest of the frame.
    void Render() override;

    std::vector<std::string> m_lines;
    int m_progress = 0;  // percent
};
