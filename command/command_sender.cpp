/*
 * Routes text commands by object name to the receiver that handles them. Both member send methods
 * and the two free functions end in Deliver, which finds the receiver, asks for a frame, records
 * the command and runs it. The answer goes back to the caller, who owns it unless it is discarded
 * here.
 */
#include "command/command_sender.h"

#include "lib/debug_utils.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"

// Constant initialisation makes the object ready before any dynamic initialiser runs, so static
// constructors elsewhere can already use it.
constinit CommandSender g_commandSender;

void CommandSender::RegisterReceiver(CommandReceiver* receiver)
{
    m_receivers.PutData(receiver);
}

void CommandSender::UnregisterReceiver(CommandReceiver* receiver)
{
    // Going backwards keeps the indices still to be visited valid after a removal, and a receiver
    // listed twice loses both entries.
    for (int i = m_receivers.Size() - 1; i >= 0; --i) {
        if (m_receivers.GetData(i) == receiver) {
            m_receivers.RemoveData(i);
        }
    }
}

void CommandSender::SetWidgetDirectory(WidgetDirectory* directory)
{
    m_widgets = directory;
}

CommandReceiver* CommandSender::FindRegisteredReceiver(const char* name)
{
    for (int i = 0; i < m_receivers.Size(); ++i) {
        CommandReceiver* receiver = m_receivers.GetData(i);
        if (StringEqualsNoCase(receiver->GetName(), name)) {
            return receiver;
        }
    }
    return nullptr;
}

CommandReceiver* CommandSender::FindReceiver(const char* name)
{
    // A widget hides a registered receiver of the same name; with no directory set, the list alone
    // is searched.
    CommandReceiver* receiver = m_widgets ? m_widgets->FindWidget(name) : nullptr;
    return receiver ? receiver : FindRegisteredReceiver(name);
}

char* CommandSender::SendCommand(const char* sender, const char* objectName, const char* command,
                                 const char* arguments)
{
    return Deliver(0, sender, objectName, command, arguments);
}

char* CommandSender::SendKeyCommand(uint8_t keyModifiers, const char* sender,
                                    const char* objectName, const char* command,
                                    const char* arguments)
{
    return Deliver(keyModifiers, sender, objectName, command, arguments);
}

char* CommandSender::Deliver(uint8_t keyModifiers, const char* sender, const char* objectName,
                             const char* command, const char* arguments)
{
    CommandReceiver* receiver = FindReceiver(objectName);
    // Null is also the answer to an unknown command, so the caller cannot tell the two apart; here
    // nothing is recorded.
    if (!receiver) {
        return nullptr;
    }

    // Scripts, macros and the debugger send commands without any input: what a command changes
    // is drawn by the next frame.
    RequestFrameAt(0.0);

    // Only this command counts as the key's: the commands its receiver sends in turn get none.
    const uint8_t outerModifiers = m_keyModifiers;
    m_keyModifiers = keyModifiers;

    // Without a history the command still runs; it just goes unrecorded.
    CommandRecorder* history = m_widgets ? m_widgets->FindCommandHistory() : nullptr;
    ReleaseAssert(history != nullptr, "CommandSender::SendCommand: command view window not found");
    if (history) {
        // Recorded before it runs, so a command stands ahead of those its handler sends.
        history->RecordCommand(sender, objectName, command, arguments);
    }

    char* result = receiver->HandleCommand(sender, command, arguments);
    // If a key command with modifiers 2 sends a plain one, that runs with 0 and the 2 is back
    // afterwards.
    m_keyModifiers = outerModifiers;
    return result;
}

char* SendCommand(const char* sender, const char* objectName, const char* command,
                  const char* arguments)
{
    return g_commandSender.SendCommand(sender, objectName, command, arguments);
}

void SendCommandAndDiscard(const char* sender, const char* objectName, const char* command,
                           const char* arguments)
{
    DeleteCommandResult(g_commandSender.SendCommand(sender, objectName, command, arguments));
}
