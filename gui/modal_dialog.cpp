/*
 * Keeps formatted lines of text and shows them in a centred box above a progress bar. AddLine only
 * stores text; Advance measures all the stored lines and sets the rectangle, and Render draws
 * inside that rectangle. A line added after Advance therefore needs another Advance before the box
 * fits it.
 */
#include "gui/modal_dialog.h"

#include "gui/gui_manager.h"
#include "lib/utf8_cut.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/window_manager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kTextPadding = 20;
constexpr int kWindowMargin = 50;
constexpr int kMinimumWidth = 100;
constexpr int kVerticalPadding = 40;
constexpr int kTextTop = 10;
constexpr float kBarShare = 0.8f;
constexpr float kLongestBar = 120.0f;
constexpr int kBarBottomGap = 25;
constexpr int kBarHeight = 20;
constexpr int kBarInset = 2;

}  // namespace

ModalDialog::ModalDialog(Widget* parent)
    : Widget("ModalDialog", parent, 20, 20)
{
}

void ModalDialog::AddLine(const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    FormatUtf8Cut(line, sizeof line, format, arguments);
    va_end(arguments);
    // The string takes its own copy, as the buffer ends with this call.
    m_lines.emplace_back(line);
}

void ModalDialog::Advance()
{
    if (!g_windowManager) {
        return;
    }
    int widest = 0;
    for (const std::string& line : m_lines) {
        widest = std::max(widest,
                          g_propFont.GetTextWidth(line.c_str(), static_cast<int>(line.size())));
    }
    const int clientWidth = g_windowManager->m_width;
    const int clientHeight = g_windowManager->m_height;
    int width = widest + kTextPadding;
    // In a window 800 wide, a widest line of 900 gives 920, cut to 750, while one of 50 gives 70,
    // raised to 100. With no lines the width is also 100.
    if (width > clientWidth - kWindowMargin) {
        width = clientWidth - kWindowMargin;
    } else if (width < kMinimumWidth) {
        width = kMinimumWidth;
    }
    // The padding holds the bar as well: three lines of 16 pixels give 88, with text from 10 to 58
    // and the bar from 63 to 83.
    const int height =
        static_cast<int>(m_lines.size()) * g_propFont.m_charHeight + kVerticalPadding;
    SetRect((clientWidth - width) / 2, (clientHeight - height) / 2, width, height);
}

void ModalDialog::Render()
{
    if (!g_guiManager || !g_windowManager) {
        return;
    }
    const Colour* palette = g_guiManager->m_colours;
    g_windowManager->SetClipRect(m_left, m_top, m_width, m_height);
    DrawFilledBox(m_left, m_top, m_width, m_height, palette[GuiColour::Frame]);

    SetTextColour(palette[GuiColour::TextFrame]);
    const int lineHeight = g_propFont.m_charHeight;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Passing the line through "%s" keeps a percent sign in it from being read as a format.
        DrawTextCentre(g_propFont, static_cast<float>(m_left + m_width / 2),
                       static_cast<float>(m_top + kTextTop + static_cast<int>(i) * lineHeight),
                       "%s", m_lines[i].c_str());
    }

    // A box 100 wide gets a bar of 80; from a width of 150 the bar stays at 120.
    const int barLength =
        static_cast<int>(std::min(kBarShare * static_cast<float>(m_width), kLongestBar));
    const int barLeft = m_left + (m_width - barLength) / 2;
    const int barTop = m_top + m_height - kBarBottomGap;
    DrawOutlineBox(barLeft, barTop, barLength, kBarHeight, palette[GuiColour::FrameContrast2]);
    const int done = static_cast<int>(static_cast<double>(barLength) * m_progress * 0.01);
    DrawFilledBox(barLeft + kBarInset, barTop + kBarInset, done, kBarHeight - 2 * kBarInset,
                  palette[GuiColour::FrameContrast3]);
}
