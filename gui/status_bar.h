#pragma once

#include "gui/widget.h"
#include "lib/debug_utils.h"

#include <cstdarg>

// The strip along the bottom of the window. It shows a short message or error until the user
// moves on (a key or button released after a second, or ten seconds in any case) at its left
// end, the debugger's state there otherwise, and facts about the current document at its right
// end. Reachable as "StatusBar".
class StatusBar : public Widget
{
public:
    // Registers with the command router and becomes g_statusBar.
    explicit StatusBar(Widget* parent);
    ~StatusBar() override;

    // printf-style; at most 255 characters are kept.
    void ShowMessage(const char* format, ...) SCRIVLET_PRINTF_FORMAT(2, 3);
    void ShowError(const char* format, ...) SCRIVLET_PRINTF_FORMAT(2, 3);

    // "ShowMessage" and "ShowError" show their argument as it is written, never as a format.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    void Advance() override;
    void Render() override;

    char m_message[256] = {};  // empty while no message is shown
    double m_messageTime = 0.0;
    bool m_isError = false;

private:
    void SetMessage(bool isError, const char* format, va_list arguments)
        SCRIVLET_PRINTF_FORMAT(3, 0);
    // The cursor, the recording and document figures, right-aligned, left of none of them
    // further left than `leftLimit`.
    void RenderFields(int leftLimit);
};

extern StatusBar* g_statusBar;
