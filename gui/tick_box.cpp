/*
 * Keeps an on/off flag that clicks, commands and an Alt hotkey change. All of them go through
 * SetTicked, which also writes the widget history that the constructor reads the first state from.
 * Render sets the rectangle that the click test in Advance uses, so clicks are matched against the
 * last drawing. SetLabel has to come before SetHotkey, which picks its character out of the label.
 */
#include "gui/tick_box.h"

#include "command/command_result.h"
#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "gui/hotkey_registry.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <cctype>

namespace {

constexpr int kBoxSize = 10;
constexpr int kLabelIndent = 14;
constexpr int kLabelRaise = 2;
constexpr int kUnderlineLength = 7;
constexpr int kTickInset = 2;
constexpr int kTickSize = 6;

// A letter's key code is its upper-case letter; other characters go by their key names, and
// one without a key gives -1.
int HotkeyCode(char character)
{
    // isalpha is undefined for negative values, which a plain char can have for bytes above 127.
    const auto c = static_cast<unsigned char>(character);
    if (isalpha(c)) {
        // Lowering first makes both cases meet: 's' and 'S' both become 115, and 115 - 32 = 83 is
        // 'S'.
        return tolower(c) - 32;
    }
    const char keyName[2] = {character, '\0'};
    return GetKeyId(keyName);
}

}  // namespace

TickBox::TickBox(const char* name, Widget* owner)
    : Widget(name, owner, 20, 20)
{
    // Without a history, or without an entry in it, the box starts unticked.
    m_ticked = g_widgetHistory && g_widgetHistory->GetInt(name, 0) != 0;
}

void TickBox::SetLabel(const char* text)
{
    m_label = text ? text : "";
}

void TickBox::SetHotkey(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_label.size()) {
        return;
    }
    RegisterAltHotkey(HotkeyCode(m_label[static_cast<size_t>(index)]), GetName(), "Toggle");
    // Measured once, with the label as it is now. A later SetLabel does not update it, and the
    // underline would stay at the old place.
    m_hotkeyOffset = g_propFont.GetTextWidth(m_label.c_str(), index);
}

void TickBox::SetTicked(bool ticked)
{
    // Written on every call, even when the state stays the same.
    if (g_widgetHistory) {
        g_widgetHistory->SetInt(GetName(), ticked ? 1 : 0);
    }
    m_ticked = ticked;
}

char* TickBox::HandleCommand(const char*, const char* command, const char*)
{
    if (StringEqualsNoCase(command, "Toggle")) {
        SetTicked(!m_ticked);
    } else if (StringEqualsNoCase(command, "Select")) {
        SetTicked(true);
    } else if (StringEqualsNoCase(command, "Clear")) {
        SetTicked(false);
    } else {
        return nullptr;
    }
    return g_nothing;
}

void TickBox::Advance()
{
    if (g_inputManager && g_inputManager->m_lmbUnClicked &&
        ContainsPoint(g_inputManager->m_mouseX, g_inputManager->m_mouseY)) {
        SetTicked(!m_ticked);
    }
}

void TickBox::Render()
{
    ProfileSection section("TickBox");
    if (!g_guiManager) {
        return;
    }
    const Colour colour = g_guiManager->m_colours[GuiColour::TextNormal];
    // Copies of the position, because SetRect below changes m_left and m_top before the tick is
    // drawn.
    const int left = m_left;
    const int top = m_top;
    DrawOutlineBox(left, top, kBoxSize, kBoxSize, colour);
    SetTextColour(colour);
    const int labelWidth =
        g_propFont.DrawText(static_cast<float>(left + kLabelIndent),
                            static_cast<float>(top - kLabelRaise), m_label.c_str(),
                            static_cast<int>(m_label.size()));
    if (m_hotkeyOffset >= 0) {
        DrawHLine(left + kLabelIndent + m_hotkeyOffset, top + kBoxSize + 1, kUnderlineLength,
                  colour);
    }
    // The rectangle starts one pixel up and left of where the box was placed, so a second render
    // without a new placement by the owner would draw everything one pixel further up and left.
    SetRect(left - 1, top - 1, labelWidth + kLabelIndent, kBoxSize + 2);
    if (m_ticked) {
        // An inset of 2 and a size of 6 leave 2 pixels on each side of the 10 pixel box.
        DrawFilledBox(left + kTickInset, top + kTickInset, kTickSize, kTickSize, colour);
    }
}
