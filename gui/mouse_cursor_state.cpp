/*
 * Settles competing requests for the pointer's shape by priority. BeginFrame must run before the
 * frame's requests, or the last frame's stronger shape would still block weaker ones.
 */
#include "gui/mouse_cursor_state.h"

#include "platform/input_manager.h"
#include "platform/window_manager.h"

namespace {

int Priority(int shape)
{
    switch (shape) {
    case MouseCursorState::Arrow:
        return 1;
    case MouseCursorState::IBeam:
        return 2;
    default:
        return 3;
    }
}

}  // namespace

void MouseCursorState::RequestCursor(int shape)
{
    // Equal priority passes, so of two different sizing shapes the later request wins.
    if (Priority(shape) < Priority(m_shape) || m_capture || shape == m_shape) {
        return;
    }
    m_shape = shape;
    if (g_windowManager) {
        g_windowManager->SetCursorShape(shape);
    }
}

void MouseCursorState::BeginFrame()
{
    if (g_inputManager && g_inputManager->m_lmbUnClicked) {
        m_capture = nullptr;
    }
    // During a drag the shape is kept from frame to frame.
    if (!m_capture) {
        m_shape = Arrow;
    }
}

void MouseCursorState::ApplyCursor()
{
    if (g_windowManager && m_shape == Arrow && g_windowManager->IsMouseInWindow()) {
        g_windowManager->SetCursorShape(Arrow);
    }
}
