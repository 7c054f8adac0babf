#pragma once

class Widget;

// Asks a scroll bar's owner to scroll by `amount` of its own units: `command` ("VScroll" or
// "HScroll") with the amount in decimal, sent by the owner's own name straight to the owner,
// so it is neither echoed to the command history nor recorded in macros. The owner clamps
// its own position; its answer is not needed.
void SendScrollRequest(Widget& owner, const char* command, int amount);
