#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Modifier bits of a binding and of the keyboard's state.
namespace KeyModifier {
constexpr uint8_t Shift = 1;
constexpr uint8_t Alt = 2;
constexpr uint8_t Ctrl = 4;
}  // namespace KeyModifier

// Flag bits of a binding.
namespace KeyBindingFlag {
constexpr uint8_t UpEvent = 1;      // fires when the key goes up instead of down
constexpr uint8_t PassThrough = 2;  // leaves the key for later bindings and typing
}  // namespace KeyBindingFlag

// One key binding: a key with modifiers, mapped to a text command for a named receiver, live
// while the focused widget is (or holds) the widget named by m_focus, or always when m_focus
// is "global".
struct KeyboardShortcut {
    uint8_t m_key = 0;  // Windows virtual-key code; 0 is no key
    uint8_t m_modifiers = 0;
    uint8_t m_flags = 0;
    std::string m_object;
    std::string m_command;
    std::optional<std::string> m_arguments;
    std::string m_focus;  // empty until given; the manager then uses the object name

    // The argument string, or null when there is none.
    const char* Arguments() const { return m_arguments ? m_arguments->c_str() : nullptr; }
    bool IsUpEvent() const { return (m_flags & KeyBindingFlag::UpEvent) != 0; }
    bool IsPassThrough() const { return (m_flags & KeyBindingFlag::PassThrough) != 0; }
    // Whether it fires whatever has the focus.
    bool IsGlobal() const;
};
