// Drawing a drop-down list or a context menu.

#include "gui/gui_manager.h"
#include "gui/menu.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

// Paints from back to front: bevel, frame fill, highlight, then the items, since later drawing
// covers earlier. DrawItem uses g_guiManager without a test of its own and relies on the one made
// here.
void Menu::Render()
{
    if (!g_guiManager) {
        return;
    }
    const Colour* colours = g_guiManager->m_colours;
    const int h = MenuHeight();
    const int w = MenuWidth();
    // The list reaches 8 pixels left of the title so that the labels line up with it.
    const int x0 = m_titleLeft - 8;
    const int y0 = m_top;
    DrawBevelBox(x0, y0, w + 2, h + 2, colours[GuiColour::FrameInverse],
                 colours[GuiColour::FrameContrast2]);
    DrawFilledBox(x0 + 1, y0 + 1, w, h, colours[GuiColour::Frame]);
    if (g_inputManager) {
        const int mx = g_inputManager->m_mouseX;
        const int my = g_inputManager->m_mouseY;
        // The strict comparisons match the filled interior: with x0 = 0 and w = 100 the mouse
        // counts from 1 to 100, so the bevel's edge is left out.
        if (x0 < mx && mx < x0 + w + 1 && y0 < my && my < y0 + h + 1) {
            g_guiManager->m_cursor.RequestCursor(MouseCursorState::Arrow);
        }
    }

    const int y = y0 + 4;
    // A negative or too large index draws no highlight. The bar goes down before the labels, which
    // it would otherwise cover.
    if (m_selected >= 0 && static_cast<size_t>(m_selected) < m_items.size()) {
        DrawFilledBox(x0 + 2, y + m_items[static_cast<size_t>(m_selected)].m_y, w - 3,
                      g_propFont.m_charHeight + 4, colours[GuiColour::FrameInverse]);
    }
    SetTextColour(colours[GuiColour::TextFrame]);
    for (const MenuItem& item : m_items) {
        DrawItem(item, x0, y, w);
    }
}

void Menu::DrawItem(const MenuItem& item, int x0, int y, int width) const
{
    const Colour* colours = g_guiManager->m_colours;
    const int top = y + item.m_y;
    const MenuItemState state = GetMenuItemState(item);
    // An item without a command is a separator: two touching lines in different colours, and no
    // text, so the text colour is left alone.
    if (!item.HasCommand()) {
        DrawHLine(x0 + 7, top + 3, width - 10, colours[GuiColour::FrameContrast2]);
        DrawHLine(x0 + 7, top + 4, width - 10, colours[GuiColour::FrameInverse]);
        return;
    }
    // A greyed item's text is half way to the frame colour.
    Colour text = colours[GuiColour::TextFrame];
    if (!state.m_enabled) {
        text.Blend(colours[GuiColour::Frame], 0.5f);
    }
    SetTextColour(text);
    const int left = x0 + 10;
    const char* label = state.m_label.c_str();
    g_propFont.DrawText(static_cast<float>(left), static_cast<float>(top), label,
                        static_cast<int>(state.m_label.size()));
    if (state.HotkeyLetter() != '\0') {
        // m_hotkeyIndex is a byte offset, so the width of the text before it gives the underline's
        // start. NextCharIndex finds the end of the letter, so a two-byte UTF-8 letter is measured
        // whole.
        const int start = left + g_propFont.GetTextWidth(label, state.m_hotkeyIndex);
        const int letterWidth = g_propFont.GetTextWidth(
            label + state.m_hotkeyIndex,
            NextCharIndex(state.m_label, state.m_hotkeyIndex) - state.m_hotkeyIndex);
        DrawHLine(start, top + g_propFont.m_charHeight, letterWidth, text);
    }
    if (item.m_shortcutText) {
        DrawTextRight(g_propFont, static_cast<float>(x0 + width - 7), static_cast<float>(top),
                      "%s", item.m_shortcutText->c_str());
    }
    // The text colour outlives this call, so a greyed item's blend must not leak into text drawn
    // later.
    SetTextColour(colours[GuiColour::TextFrame]);
}
