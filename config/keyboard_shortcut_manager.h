#pragma once

#include "config/keyboard_shortcut.h"
#include "lib/cached_list.h"

#include <memory>
#include <string>

// Every key binding of the editor: the standard file's, then the user's, then those added at
// run time by controls and menus, in that order. The GUI routes each frame's keys through them
// (RouteKeys). Main thread only.
class KeyboardShortcutManager
{
public:
    // No bindings and no user file.
    KeyboardShortcutManager();
    // Loads the standard file, then the user's file; a missing user's file is created holding
    // only comment lines.
    KeyboardShortcutManager(const char* standardFilePath, const char* userFilePath);
    ~KeyboardShortcutManager();
    KeyboardShortcutManager(const KeyboardShortcutManager&) = delete;
    KeyboardShortcutManager& operator=(const KeyboardShortcutManager&) = delete;

    // Appends the file's bindings without comparing them with the ones already here.
    void LoadFile(const char* path);

    // Appends the binding, warning when it clashes with one already here for the same key,
    // modifiers and focus that does not pass the key through. Without a focus it takes the
    // object's name.
    void AddBinding(std::unique_ptr<KeyboardShortcut> binding);

    // The first binding sending `command` to `object` (both ignoring case) with these
    // arguments (ignoring case), or with no arguments when `arguments` is null; null when none.
    const KeyboardShortcut* FindBinding(const char* object, const char* command,
                                        const char* arguments);

    // "Shift", "Alt", "Ctrl" joined by "+" in that order; empty for none. The text lives in one
    // buffer that the next call overwrites.
    static const char* DescribeModifiers(const KeyboardShortcut& binding);

    // The bindings, owned, in the order they were added.
    CachedList<KeyboardShortcut*> m_bindings;
    // The user's own key file; the document manager opens it on request.
    std::string m_userFilePath;

private:
    void Append(std::unique_ptr<KeyboardShortcut> binding);
    void CreateUserFile() const;
};

extern KeyboardShortcutManager* g_keyboardShortcutManager;
