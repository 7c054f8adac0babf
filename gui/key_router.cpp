#include "gui/key_router.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/keyboard_shortcut_manager.h"
#include "gui/gui_manager.h"
#include "lib/key_codes.h"
#include "lib/utf8.h"
#include "platform/input_manager.h"

#include <string>

namespace {

constexpr char kFocusSender[] = "Keyboard shortcut";
constexpr char kGlobalSender[] = "KeyboardShortcutManager";

// The modifiers held now, read from the keys' held state.
uint8_t HeldModifiers()
{
    uint8_t modifiers = 0;
    if (g_keys[KeyCode::Shift]) {
        modifiers |= KeyModifier::Shift;
    }
    if (g_keys[KeyCode::Ctrl]) {
        modifiers |= KeyModifier::Ctrl;
    }
    if (g_keys[KeyCode::Alt]) {
        modifiers |= KeyModifier::Alt;
    }
    return modifiers;
}

// The modifiers that go with the binding's key: for a key going down, those held when it went
// down, so that a key typed just before a modifier is not taken for a chord with it when one
// frame publishes both; for a key going up, those held now.
uint8_t ModifiersFor(const KeyboardShortcut& binding)
{
    if (binding.IsUpEvent() || !g_inputManager) {
        return HeldModifiers();
    }
    const unsigned char held = g_inputManager->m_keyDownModifiers[binding.m_key];
    uint8_t modifiers = 0;
    modifiers |= (held & HeldModifier::Shift) ? KeyModifier::Shift : 0;
    modifiers |= (held & HeldModifier::Ctrl) ? KeyModifier::Ctrl : 0;
    modifiers |= (held & HeldModifier::Alt) ? KeyModifier::Alt : 0;
    return modifiers;
}

// The frame's events a binding listens to: key ups for an up-event binding, else key downs.
unsigned char* EventsOf(const KeyboardShortcut& binding)
{
    return binding.IsUpEvent() ? g_keyUps : g_keyDowns;
}

// A binding on Shift, Ctrl or Alt itself fires whatever else is held; any other needs exactly
// its modifiers.
bool Matches(const KeyboardShortcut& binding, uint8_t modifiers)
{
    if (!EventsOf(binding)[binding.m_key]) {
        return false;
    }
    const int key = binding.m_key;
    return key == KeyCode::Shift || key == KeyCode::Ctrl || key == KeyCode::Alt ||
           binding.m_modifiers == modifiers;
}

Widget* FocusedWidget()
{
    return g_guiManager ? g_guiManager->m_focus : nullptr;
}

// Commands may move the focus or add bindings (a panel making its buttons), so the focus is
// read again for every binding and the list's length for every step.
void SendFocusBindings(KeyboardShortcutManager& bindings)
{
    for (int i = 0; i < bindings.m_bindings.Size(); ++i) {
        const KeyboardShortcut& binding = *bindings.m_bindings.GetData(i);
        const uint8_t modifiers = ModifiersFor(binding);
        if (binding.IsGlobal() || !Matches(binding, modifiers)) {
            continue;
        }
        Widget* focused = FocusedWidget();
        if (!focused || !focused->GetWidgetByName(binding.m_focus.c_str())) {
            continue;
        }
        if (!binding.IsPassThrough()) {
            EventsOf(binding)[binding.m_key] = 0;
            if (g_inputManager) {
                g_inputManager->EatTypedChar(binding.m_key);
            }
        }
        DeleteCommandResult(g_commandSender.SendKeyCommand(modifiers, kFocusSender,
                                                           binding.m_object.c_str(),
                                                           binding.m_command.c_str(),
                                                           binding.Arguments()));
    }
}

// Global bindings do not consume their key, so every one bound to it fires.
void SendGlobalBindings(KeyboardShortcutManager& bindings)
{
    for (int i = 0; i < bindings.m_bindings.Size(); ++i) {
        const KeyboardShortcut& binding = *bindings.m_bindings.GetData(i);
        const uint8_t modifiers = ModifiersFor(binding);
        if (binding.IsGlobal() && Matches(binding, modifiers)) {
            DeleteCommandResult(g_commandSender.SendKeyCommand(modifiers, kGlobalSender,
                                                               binding.m_object.c_str(),
                                                               binding.m_command.c_str(),
                                                               binding.Arguments()));
        }
    }
}

void SendTypedCharacters()
{
    if (!g_inputManager) {
        return;
    }
    // A UTF-8 character goes whole, its bytes together.
    const InputManager& input = *g_inputManager;
    for (int i = 0; i < input.m_numKeysTyped;) {
        Widget* focused = FocusedWidget();
        if (!focused) {
            return;
        }
        const char* typed = reinterpret_cast<const char*>(input.m_keysTyped) + i;
        const int length =
            DecodeUtf8(typed, static_cast<size_t>(input.m_numKeysTyped - i)).length;
        const std::string text(typed, static_cast<size_t>(length));
        i += length;
        // The focused widget's own command may drop it, and its name with it.
        const std::string name = focused->GetName();
        DeleteCommandResult(SendCommand(kGlobalSender, name.c_str(), "insert_text", text.c_str()));
    }
}

}  // namespace

void RouteKeys(KeyboardShortcutManager& bindings)
{
    SendFocusBindings(bindings);
    SendGlobalBindings(bindings);
    SendTypedCharacters();
}
