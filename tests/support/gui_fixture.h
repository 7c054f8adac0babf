#pragma once

#include "config/prefs_manager.h"
#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The managers a widget needs, as the editor makes them, on an offscreen 800x600 window: the
// settings with their defaults, a widget history in a temporary folder, the input manager,
// both fonts and a GuiManager with its palette (no main layout). Input is fed through the same
// entry points real events use; Frame() runs one pass as the main loop does.
class GuiFixture : public testing::Test
{
protected:
    GuiFixture();
    ~GuiFixture() override;

    // A fresh widget history read back from the file the current one saves, as after a
    // restart.
    void RestartWidgetHistory();
    std::string WidgetHistoryPath() const { return m_folder.Path() + "/widget_history.txt"; }

    // Input as the window delivers it; it is published at the next Frame().
    void MoveMouse(int x, int y);
    void PressLeft(int x, int y);
    void ReleaseLeft();
    void ClickLeft(int x, int y);  // press at the point, one frame, release
    // Key down and up between two frames: the next frame sees it go down (and held), the one
    // after sees it go up.
    void PressKey(int code);
    void TypeText(const char* text);

    // One main-loop pass: the input manager publishes what arrived, then the GuiManager
    // advances (and renders when `render`).
    void Frame(bool render = false);

    TemporaryFolder m_folder;
    std::unique_ptr<PrefsManager> m_prefs;
    std::unique_ptr<WidgetHistory> m_history;
    std::unique_ptr<WindowManager> m_windows;
    std::unique_ptr<InputManager> m_input;
    std::unique_ptr<GuiManager> m_gui;
};
