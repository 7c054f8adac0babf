// Drawing the menu bar, its open list and the context menu.

#include "gui/gui_manager.h"
#include "gui/menu_bar.h"
#include "gui/scoped_clip.h"
#include "lib/frame_rate_counter.h"
#include "lib/profile_section.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"

// Paints back to front: strip, highlight, titles, then the lists and the frame rate, so a later
// part covers an earlier one where they overlap. Checking g_guiManager here also covers
// RenderTitles, which uses it without a test.
void MenuBar::Render()
{
    ProfileSection section("MenuBar");
    if (!g_guiManager) {
        return;
    }
    const int clientWidth = g_windowManager ? g_windowManager->m_width : g_guiManager->m_width;
    const int clientHeight = g_windowManager ? g_windowManager->m_height : g_guiManager->m_height;
    // The lists hang below the bar, over the rest of the window.
    ScopedClip clip(0, 0, clientWidth, clientHeight);
    const Colour* colours = g_guiManager->m_colours;

    if (g_inputManager && g_inputManager->m_mouseY < m_height) {
        g_guiManager->m_cursor.RequestCursor(MouseCursorState::Arrow);
    }
    DrawFilledBox(m_left, m_top, m_width, m_height, colours[GuiColour::Frame]);
    if (m_openMenu) {
        // Drawn for a title that is merely highlighted as well. A title from 10 to 40 gets a block
        // from 2 to 48, which is 8 pixels more on both sides.
        DrawFilledBox(m_openMenu->m_titleLeft - 8, 2,
                      m_openMenu->m_titleRight - m_openMenu->m_titleLeft + 16, m_height + 3,
                      colours[GuiColour::SelectionBlock]);
    }
    RenderTitles();
    if (m_active && m_openMenu) {
        m_openMenu->Render();
    }
    if (m_contextMenu) {
        m_contextMenu->Render();
    }
    SetTextColour(colours[GuiColour::TextFrame]);
    // Placed from the window's right edge, not the bar's: a width of 800 gives x = 759.
    DrawTextLeft(g_propFont, static_cast<float>(clientWidth - 41), static_cast<float>(m_top),
                 "FPS: %d", g_frameRate.m_fps);
}

// Each title's first letter is underlined: Alt with it opens the menu.
void MenuBar::RenderTitles() const
{
    const Colour* colours = g_guiManager->m_colours;
    const int lineHeight = g_propFont.m_charHeight;
    for (const auto& menu : m_menus) {
        const Colour colour =
            colours[menu.get() == m_openMenu ? GuiColour::TextNormal : GuiColour::TextFrame];
        SetTextColour(colour);
        const char* title = menu->m_title.c_str();
        g_propFont.DrawText(static_cast<float>(menu->m_titleLeft), 3.0f, title,
                            static_cast<int>(menu->m_title.size()));
        // The underline is as wide as the whole first character, whose end NextCharIndex gives in
        // bytes: one for "File", two or more for a non-ASCII letter. An empty title has no
        // character to measure.
        if (!menu->m_title.empty()) {
            DrawHLine(menu->m_titleLeft, lineHeight + 2,
                      g_propFont.GetTextWidth(title, NextCharIndex(menu->m_title, 0)), colour);
        }
    }
}
