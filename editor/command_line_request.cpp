/*
 * Defines the one g_requestCommandLineInput object that the whole program shares.
 */
#include "editor/command_line_request.h"

CommandLineInputRequest g_requestCommandLineInput;
