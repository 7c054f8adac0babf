/*
 * Sends a scroll amount to its owner as command text, and holds the answer until the function
 * returns.
 */
#include "gui/scroll_request.h"

#include "command/command_result.h"
#include "gui/widget.h"

#include <string>

void SendScrollRequest(Widget& owner, const char* command, int amount)
{
    const std::string text = std::to_string(amount);
    OwnedCommandResult answer(owner.HandleCommand(owner.GetName(), command, text.c_str()));
}
