/*
 * Loads a picture as a button and turns the frame's mouse state into clicks. WasClicked keeps
 * m_pressed between frames and Render reads it to show the held position, so the button responds
 * only while its owner keeps calling WasClicked.
 */
#include "gui/icon_button.h"

#include "lib/debug_utils.h"
#include "platform/input_manager.h"
#include "platform/resource_manager.h"
#include "system/file_helpers.h"

#include <string>

IconButton::IconButton(const char* name, const char* iconFile, Widget* owner)
    : Widget(name, owner, 0, 0)
{
    const std::string resource = std::string("data/icons/") + iconFile;
    // Checked here so that the user reads which icon is missing rather than a bitmap error.
    if (g_resourceManager &&
        FileExists(g_resourceManager->GetResourcePath(resource.c_str()).c_str())) {
        m_texture = g_resourceManager->GetTexture(resource.c_str());
    }
    // A texture of zero width counts as missing too.
    if (!m_texture || m_texture->m_width == 0) {
        ReleaseAssert(false, "Couldn't open icon file %s", iconFile);
        m_texture = nullptr;
        return;
    }
    m_width = m_texture->m_width;
    m_height = m_texture->m_height;
}

bool IconButton::WasClicked()
{
    if (!g_inputManager) {
        return false;
    }
    InputManager& input = *g_inputManager;
    // The press is handled before the release, so both arriving in one frame still count as a
    // click.
    if (ContainsPoint(input.m_mouseX, input.m_mouseY)) {
        if (input.m_lmbClicked) {
            input.m_lmbClicked = false;
            m_pressed = true;
        }
        if (input.m_lmbUnClicked && m_pressed) {
            m_pressed = false;
            return true;
        }
    } else if (!input.m_lmb) {
        // Dragging off and back with the mouse button held keeps the press; letting go elsewhere
        // drops it.
        m_pressed = false;
    }
    return false;
}

void IconButton::Render()
{
    if (!m_texture) {
        return;
    }
    const bool held = m_pressed && g_inputManager &&
                      ContainsPoint(g_inputManager->m_mouseX, g_inputManager->m_mouseY);
    m_texture->Draw(held ? m_left + 1 : m_left, held ? m_top + 1 : m_top);
}
