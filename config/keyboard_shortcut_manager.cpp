/*
 * Keeps key bindings in one ordered list that owns them. Bindings from the files and those added
 * at run time both end in Append, but AddBinding first compares the newcomer with those already
 * listed, while LoadFile does not. A binding without a focus gets its object's name before it is
 * stored. Order matters because FindBinding returns the first match, so the standard file is
 * loaded ahead of the user's.
 */
#include "config/keyboard_shortcut_manager.h"

#include "config/key_binding_file.h"
#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "lib/string_utils.h"
#include "system/file_helpers.h"
#include "system/safe_file_writer.h"

#include <cstring>

KeyboardShortcutManager* g_keyboardShortcutManager = nullptr;

namespace {

constexpr char kUserFileText[] =
    "# This file can be used to define extra keyboard shortcuts. It is read after\n"
    "# the main config_keys.txt file in the Scrivlet's data directory and can only\n"
    "# add to it: a standard shortcut cannot be removed or changed here. For\n"
    "# examples of how to define keyboard shortcuts see that file.\n";

}  // namespace

KeyboardShortcutManager::KeyboardShortcutManager() = default;

KeyboardShortcutManager::KeyboardShortcutManager(const char* standardFilePath,
                                                 const char* userFilePath)
    : KeyboardShortcutManager()
{
    // Stored before anything else because CreateUserFile writes to m_userFilePath.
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
    m_bindings.EmptyAndDelete();
}

void KeyboardShortcutManager::CreateUserFile() const
{
    // Nothing to report when it cannot be made: the user simply has no extra bindings yet.
    SafeFileWriter writer(m_userFilePath.c_str());
    // Commit is reached only once the whole text, without its terminating NUL, has been written.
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

// The focus is filled in first because the loop compares it. The same key and modifiers with focus
// "global" and with focus "CurrentDoc" do not clash, since the focus names differ.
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
        // A clash neither ends the loop nor keeps the binding out: the remaining bindings are
        // compared too, and the new one is appended afterwards.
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
    // The list takes over the pointer here and deletes it in the destructor.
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
        // Null matches a binding without an argument string. An empty string does not, since it is
        // compared with a bound text that has to exist.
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
    // The longest result, "Shift+Alt+Ctrl", is 14 characters and a NUL, which fits the 16 bytes.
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
    // Alt and Ctrl bring their own "+", so without Shift the text starts with one. Modifiers 6
    // (Alt and Ctrl) build "+Alt+Ctrl" and return "Alt+Ctrl".
    return text[0] == '+' ? text + 1 : text;
}
