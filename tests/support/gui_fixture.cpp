/*
 * Builds the managers a widget relies on, publishes each through its global pointer, and feeds
 * them synthetic input. The mouse and key helpers only hand events to the input manager; Frame()
 * then advances it before the GuiManager, so widgets see the new input in the same pass.
 */
#include "support/gui_fixture.h"

#include "gui/tooltip.h"
#include "platform/back_buffer.h"
#include "platform/font.h"

GuiFixture::GuiFixture()
{
    m_prefs = std::make_unique<PrefsManager>();
    m_prefs->AddDefaults();
    g_prefsManager = m_prefs.get();
    m_history = std::make_unique<WidgetHistory>(WidgetHistoryPath().c_str());
    g_widgetHistory = m_history.get();

    m_windows = std::make_unique<WindowManager>();
    g_windowManager = m_windows.get();
    m_windows->CreateWin(0, 0, 800, 600, true);
    m_input = std::make_unique<InputManager>();
    g_inputManager = m_input.get();
    m_windows->PumpMessages();
    // Pumping may have delivered window events, so each test starts with no quit pending.
    m_input->m_quitRequested = false;

    g_propFont.Initialise("DejaVu Sans", 8, false);
    g_mainFont.Initialise("DejaVu Sans Mono", 10, true);

    m_gui = std::make_unique<GuiManager>();
    g_guiManager = m_gui.get();
    m_gui->LoadColours();
    g_tooltip = Tooltip();
}

GuiFixture::~GuiFixture()
{
    // Teardown runs in reverse order of construction. Each global is cleared after its manager is
    // destroyed, so a destructor still finds its own global and the managers made before it.
    m_gui.reset();
    g_guiManager = nullptr;
    m_input.reset();
    g_inputManager = nullptr;
    m_windows.reset();
    g_windowManager = nullptr;
    m_history.reset();
    g_widgetHistory = nullptr;
    m_prefs.reset();
    g_prefsManager = nullptr;
}

void GuiFixture::RestartWidgetHistory()
{
    // Saving comes first because the new history is constructed from that file before the
    // assignment destroys the old one; the global must then be pointed at the replacement.
    m_history->Save();
    m_history = std::make_unique<WidgetHistory>(WidgetHistoryPath().c_str());
    g_widgetHistory = m_history.get();
}

void GuiFixture::MoveMouse(int x, int y)
{
    m_input->HandleMouseMove(x, y);
}

void GuiFixture::PressLeft(int x, int y)
{
    MoveMouse(x, y);
    m_input->HandleMouseButton(MouseButton::Left, true);
}

void GuiFixture::ReleaseLeft()
{
    m_input->HandleMouseButton(MouseButton::Left, false);
}

void GuiFixture::ClickLeft(int x, int y)
{
    PressLeft(x, y);
    // The frame in between publishes the press on its own, before the release arrives.
    Frame();
    ReleaseLeft();
    Frame();
}

void GuiFixture::PressKey(int code)
{
    m_input->HandleKeyMessage(KeyMessage::KeyDown, code);
    m_input->HandleKeyMessage(KeyMessage::KeyUp, code);
}

void GuiFixture::TypeText(const char* text)
{
    for (const char* c = text; *c; ++c) {
        // Through unsigned char, a byte such as 0xE9 arrives as 233 rather than a negative number
        // where char is signed.
        m_input->HandleCharMessage(static_cast<unsigned char>(*c));
    }
}

void GuiFixture::Frame(bool render)
{
    m_input->Advance();
    m_gui->Advance();
    if (render) {
        m_gui->Render();
    }
}
