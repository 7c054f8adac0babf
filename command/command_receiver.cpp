/*
 * Supplies the defaults a receiver gets without overriding: no focus, no command words handled;
 * IsAmong lets derived classes test a command against their word list.
 */
#include "command/command_receiver.h"

#include "lib/string_utils.h"

CommandReceiver::CommandReceiver(const char* name)
    : m_name(StrDup(name))
{
}

CommandReceiver::~CommandReceiver() = default;

bool CommandReceiver::HasFocus()
{
    return false;
}

bool CommandReceiver::HandlesCommand(const char*)
{
    return false;
}

bool CommandReceiver::IsAmong(const char* command, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (StringEqualsNoCase(command, word)) {
            return true;
        }
    }
    return false;
}
