#pragma once

#include "command/command_receiver.h"
#include "command/command_result.h"
#include "lib/cached_list.h"

#include <cstdint>

// Takes note of every command that reaches a receiver, before the receiver runs.
class CommandRecorder
{
public:
    virtual ~CommandRecorder() = default;
    virtual void RecordCommand(const char* sender, const char* object, const char* command,
                               const char* arguments) = 0;
};

// The widget tree as the router sees it: widgets by name ("CurrentDoc" naming the current
// document view) and the command history. The GuiManager provides it once the main widget tree
// exists; until then only registered receivers can be found.
class WidgetDirectory
{
public:
    virtual ~WidgetDirectory() = default;
    virtual CommandReceiver* FindWidget(const char* name) = 0;
    virtual CommandRecorder* FindCommandHistory() = 0;
};

// Routes text commands: the widget tree first, then the registered non-visual receivers in
// registration order. Holds no lock and no state between calls; a receiver may send further
// commands from inside HandleCommand. Main thread only.
class CommandSender
{
public:
    constexpr CommandSender() = default;

    // Nothing is checked: a second receiver with a name already taken is never found.
    void RegisterReceiver(CommandReceiver* receiver);
    // Receivers live until the process ends; one that goes earlier (in tests) takes itself off.
    void UnregisterReceiver(CommandReceiver* receiver);
    void SetWidgetDirectory(WidgetDirectory* directory);
    bool FindsWidgetsThrough(const WidgetDirectory* directory) const
    {
        return m_widgets == directory;
    }

    char* SendCommand(const char* sender, const char* objectName, const char* command,
                      const char* arguments);
    // Routes one command as a key press sent it whose modifier keys (KeyModifier bits) were
    // these: the key bindings' commands, and a replayed macro step with the modifiers it was
    // recorded with.
    char* SendKeyCommand(uint8_t keyModifiers, const char* sender, const char* objectName,
                         const char* command, const char* arguments);

    // The receiver a command to this name goes to, or null.
    CommandReceiver* FindReceiver(const char* name);

    // The modifier keys of the key press that sent the command being handled now; 0 for a
    // command from anywhere else (a menu, the command line, a script, a command that a
    // receiver sends while it handles another one), whatever keys are held meanwhile.
    uint8_t KeyModifiersOfCommand() const { return m_keyModifiers; }

private:
    CommandReceiver* FindRegisteredReceiver(const char* name);
    char* Deliver(uint8_t keyModifiers, const char* sender, const char* objectName,
                  const char* command, const char* arguments);

    CachedList<CommandReceiver*> m_receivers;
    WidgetDirectory* m_widgets = nullptr;
    uint8_t m_keyModifiers = 0;
};

extern CommandSender g_commandSender;

// Routing through g_commandSender.
char* SendCommand(const char* sender, const char* objectName, const char* command,
                  const char* arguments);
void SendCommandAndDiscard(const char* sender, const char* objectName, const char* command,
                           const char* arguments);
