#include "config/keyboard_shortcut_manager.h"

#include "command/command_sender.h"
#include "config/key_binding_file.h"
#include "gui/gui_manager.h"
#include "gui/hotkey_registry.h"
#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "lib/string_utils.h"
#include "system/file_helpers.h"
#include "platform/input_manager.h"
#include "system/safe_file_writer.h"

#include <cstring>

KeyboardShortcutManager* g_keyboardShortcutManager = nullptr;

namespace {

constexpr char kFocusSender[] = "Keyboard shortcut";
constexpr char kGlobalSender[] = "KeyboardShortcutManager";

constexpr char kUserFileText[] =
    "# This file can be used to define extra keyboard shortcuts, or to remove\n"
    "# standard ones. For examples of how to define keyboard shortcuts see the\n"
    "# main config_keys.txt file in the Scrivlet's data directory.\n";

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

}  // namespace

KeyboardShortcutManager::KeyboardShortcutManager()
{
    g_registerAltHotkey = [this](int keyCode, const char* objectName, const char* command) {
        auto binding = std::make_unique<KeyboardShortcut>();
        binding->m_key = static_cast<uint8_t>(keyCode);
        binding->m_modifiers = KeyModifier::Alt;
        binding->m_object = objectName;
        binding->m_command = command;
        AddBinding(std::move(binding));
    };
}

KeyboardShortcutManager::KeyboardShortcutManager(const char* standardFilePath,
                                                 const char* userFilePath)
    : KeyboardShortcutManager()
{
    m_userFilePath = userFilePath;
    LoadFile(standardFilePath);
    if (FileExists(userFilePath)) {
        LoadFile(userFilePath);
    } else {
        CreateUserFile();
    }
}

KeyboardShortcutManager::~KeyboardShortcutManager()
{
    g_registerAltHotkey = nullptr;
    m_bindings.EmptyAndDelete();
}

void KeyboardShortcutManager::CreateUserFile() const
{
    // Nothing to report when it cannot be made: the user simply has no extra bindings yet.
    SafeFileWriter writer(m_userFilePath.c_str());
    if (writer.IsOpen() && writer.Write(kUserFileText, strlen(kUserFileText))) {
        writer.Commit();
    }
}

void KeyboardShortcutManager::LoadFile(const char* path)
{
    for (auto& binding : ReadKeyBindingFile(path)) {
        if (binding->m_focus.empty()) {
            binding->m_focus = binding->m_object;
        }
        Append(std::move(binding));
    }
}

void KeyboardShortcutManager::AddBinding(std::unique_ptr<KeyboardShortcut> binding)
{
    if (binding->m_focus.empty()) {
        binding->m_focus = binding->m_object;
    }
    for (int i = 0; i < m_bindings.Size(); ++i) {
        const KeyboardShortcut& existing = *m_bindings.GetData(i);
        const bool clash = existing.m_key == binding->m_key &&
                           existing.m_modifiers == binding->m_modifiers &&
                           StringEqualsNoCase(existing.m_focus.c_str(), binding->m_focus.c_str()) &&
                           !existing.IsPassThrough();
        ReleaseWarning(!clash,
                       "Two keyboard shortcut actions registered for the same key combination.\n"
                       "1: %s %s\n2: %s %s\nKey combination is %s+%s",
                       binding->m_object.c_str(), binding->m_command.c_str(),
                       existing.m_object.c_str(), existing.m_command.c_str(),
                       DescribeModifiers(existing), GetKeyName(existing.m_key));
    }
    Append(std::move(binding));
}

void KeyboardShortcutManager::Append(std::unique_ptr<KeyboardShortcut> binding)
{
    m_bindings.PutData(binding.release());
}

const KeyboardShortcut* KeyboardShortcutManager::FindBinding(const char* object,
                                                             const char* command,
                                                             const char* arguments)
{
    for (int i = 0; i < m_bindings.Size(); ++i) {
        const KeyboardShortcut* binding = m_bindings.GetData(i);
        if (!StringEqualsNoCase(binding->m_command.c_str(), command) ||
            !StringEqualsNoCase(binding->m_object.c_str(), object)) {
            continue;
        }
        const char* bound = binding->Arguments();
        const bool sameArguments =
            arguments ? bound && StringEqualsNoCase(bound, arguments) : bound == nullptr;
        if (sameArguments) {
            return binding;
        }
    }
    return nullptr;
}

const char* KeyboardShortcutManager::DescribeModifiers(const KeyboardShortcut& binding)
{
    static char text[sizeof("+Shift+Alt+Ctrl")];
    text[0] = '\0';
    if (binding.m_modifiers & KeyModifier::Shift) {
        strcat(text, "Shift");
    }
    if (binding.m_modifiers & KeyModifier::Alt) {
        strcat(text, "+Alt");
    }
    if (binding.m_modifiers & KeyModifier::Ctrl) {
        strcat(text, "+Ctrl");
    }
    return text[0] == '+' ? text + 1 : text;
}

void KeyboardShortcutManager::Advance()
{
    SendFocusBindings();
    SendGlobalBindings();
    SendTypedCharacters();
}

// Commands may move the focus or add bindings (a panel making its buttons), so the focus is
// read again for every binding and the list's length for every step.
void KeyboardShortcutManager::SendFocusBindings()
{
    for (int i = 0; i < m_bindings.Size(); ++i) {
        const KeyboardShortcut& binding = *m_bindings.GetData(i);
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
void KeyboardShortcutManager::SendGlobalBindings()
{
    for (int i = 0; i < m_bindings.Size(); ++i) {
        const KeyboardShortcut& binding = *m_bindings.GetData(i);
        const uint8_t modifiers = ModifiersFor(binding);
        if (binding.IsGlobal() && Matches(binding, modifiers)) {
            DeleteCommandResult(g_commandSender.SendKeyCommand(modifiers, kGlobalSender,
                                                               binding.m_object.c_str(),
                                                               binding.m_command.c_str(),
                                                               binding.Arguments()));
        }
    }
}

void KeyboardShortcutManager::SendTypedCharacters()
{
    if (!g_inputManager) {
        return;
    }
    for (int i = 0; i < g_inputManager->m_numKeysTyped; ++i) {
        Widget* focused = FocusedWidget();
        if (!focused) {
            return;
        }
        const char text[2] = {static_cast<char>(g_inputManager->m_keysTyped[i]), '\0'};
        // The focused widget's own command may drop it, and its name with it.
        const std::string name = focused->GetName();
        DeleteCommandResult(SendCommand(kGlobalSender, name.c_str(), "insert_text", text));
    }
}
