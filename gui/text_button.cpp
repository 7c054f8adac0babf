/*
 * Turns a press and a release of the left mouse button on the widget into a command to its parent,
 * and registers an Alt hotkey for the same command. Advance keeps m_pressed from the press to the
 * release, and Render reads it together with the current mouse position to draw the button held
 * down.
 */
#include "gui/text_button.h"

#include "command/command_sender.h"
#include "gui/gui_manager.h"
#include "gui/hotkey_registry.h"
#include "lib/profile_section.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

namespace {

constexpr Colour kLabelColour{0, 0, 0, 255};

}  // namespace

TextButton::TextButton(const char* name, Widget* owner, const char* label, int hotkeyIndex)
    : Widget(name, owner, 20, 20), m_label(label), m_hotkeyIndex(hotkeyIndex)
{
    // The test for a negative index comes first, because the cast would turn one into a huge
    // unsigned number.
    if (hotkeyIndex >= 0 && static_cast<size_t>(hotkeyIndex) < m_label.size()) {
        const char keyName[2] = {m_label[static_cast<size_t>(hotkeyIndex)], '\0'};
        RegisterAltHotkey(GetKeyId(keyName), owner ? owner->GetName() : "", name);
    }
}

void TextButton::Advance()
{
    if (!g_inputManager) {
        return;
    }
    const InputManager& input = *g_inputManager;
    if (ContainsPoint(input.m_mouseX, input.m_mouseY)) {
        if (input.m_lmbUnClicked && m_pressed) {
            // Cleared before sending: the owner may act on the command by dropping the button.
            m_pressed = false;
            SendCommandAndDiscard("TextButton", m_parent ? m_parent->GetName() : "", GetName(),
                                  nullptr);
            // The button may no longer exist after the command, so nothing below may touch its
            // members.
            return;
        }
        if (input.m_lmbClicked || input.m_lmbDoubleClicked) {
            m_pressed = true;
        }
    }
    // Must come after the release test above, which still needs m_pressed. A press dragged off the
    // button and released there ends here without a command, while one dragged off and back still
    // counts.
    if (!input.m_lmb) {
        m_pressed = false;
    }
}

void TextButton::Render()
{
    ProfileSection section("TextButton");
    if (!g_guiManager) {
        return;
    }
    g_guiManager->DrawShadedBoxDown(m_left, m_top, m_width, m_height);

    const char* label = m_label.c_str();
    const int length = static_cast<int>(m_label.size());
    const int lineHeight = g_propFont.m_charHeight;
    // A 60 pixel label in a button 100 wide starts 20 pixels in.
    int x = m_left + (m_width - g_propFont.GetTextWidth(label, length)) / 2;
    int y = m_top + (m_height - lineHeight) / 2;
    // The label moves back while the mouse is off the button, although the press itself is kept.
    const bool heldDown = m_pressed && g_inputManager && g_inputManager->m_lmb &&
                          ContainsPoint(g_inputManager->m_mouseX, g_inputManager->m_mouseY);
    if (heldDown) {
        ++x;
        ++y;
    }
    SetTextColour(kLabelColour);
    g_propFont.DrawText(static_cast<float>(x), static_cast<float>(y), label, length);
    if (m_hotkeyIndex >= 0) {
        // The underline runs from the width of the text before the letter to the width including
        // it. For "Save" and index 0 it starts at x and ends after the "S". As x and y are already
        // shifted, it moves with a label held down.
        const int start = x + g_propFont.GetTextWidth(label, m_hotkeyIndex);
        const int end = x + g_propFont.GetTextWidth(label, NextCharIndex(m_label, m_hotkeyIndex));
        DrawHLine(start, y + lineHeight - 1, end - start, kLabelColour);
    }
}
