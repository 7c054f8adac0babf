/*
 * Keeps one line of text with its place and colour in a single global that widgets offer their
 * tooltips to while they render. SetTooltip accepts an offer only under the mouse, Advance drops
 * the text when the mouse is elsewhere, and Render draws what is left. Advance also supplies the
 * line height that SetTooltip tests with, which is 0 before its first call.
 */
#include "gui/tooltip.h"

#include "gui/gui_manager.h"
#include "lib/string_utils.h"
#include "lib/utf8_cut.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <cstdio>

Tooltip g_tooltip;

namespace {

bool MouseWithin(int left, int top, int width, int height)
{
    if (!g_inputManager) {
        return false;
    }
    const int x = g_inputManager->m_mouseX;
    const int y = g_inputManager->m_mouseY;
    // Both edges count as inside, so a width of 0 still matches the single column x == left.
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

}  // namespace

void Tooltip::SetTooltip(int left, int top, int width, const Colour& colour, const char* text)
{
    // A refused offer leaves the current text alone, so many widgets can offer theirs in one
    // frame. Of several accepted ones the last stays.
    if (!MouseWithin(left, top, width, m_height)) {
        return;
    }
    CopyUtf8Cut(m_text, sizeof m_text, text ? text : "");
    m_left = left;
    m_top = top;
    m_colour = colour;
}

void Tooltip::Advance()
{
    m_height = g_propFont.m_charHeight;
    // With left 100 and the mouse at 105 the text goes here, and shows again only if its widget
    // sets it anew in the next render.
    if (!MouseWithin(m_left, m_top, 0, m_height)) {
        m_text[0] = '\0';
    }
}

void Tooltip::Render()
{
    if (m_text[0] == '\0' || !g_guiManager) {
        return;
    }
    Widget* focus = g_guiManager->m_focus;
    // Only the drawing is skipped while the menu bar has the focus; the text stays.
    if (focus && StringEqualsNoCase(focus->GetName(), "MenuBar")) {
        return;
    }
    const int width = g_propFont.GetTextWidth(m_text, 255);
    const int height = g_propFont.m_charHeight;
    DrawFilledBox(m_left, m_top, width, height,
                  g_guiManager->m_colours[GuiColour::FocusedBackground]);
    DrawOutlineBox(m_left - 1, m_top - 1, width + 2, height + 2,
                   g_guiManager->m_colours[GuiColour::FrameContrast2]);
    SetTextColour(m_colour);
    g_propFont.DrawText(static_cast<float>(m_left), static_cast<float>(m_top), m_text, 255);
}
