/*
 * Defines both hooks empty; calling an empty std::function throws, so test first.
 */
#include "gui/prompt_request.h"

CommandLineInputRequest g_requestCommandLineInput;
CommandLineWaitingQuery g_commandLineWaiting;
