/*
 * Keeps the receiver's own copy of its name and reports no focus unless a subclass overrides that.
 */
#include "app/command_receiver.h"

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
