#pragma once

#include <functional>

// How a document command asks the user for one line of text: the command line shows `prompt`
// with `initialText` and sends the answer as `responseCommand`, with the typed text as its
// arguments, to the receiver named `responseObject`. The names must live for the whole run.
// Answers whether the question was taken. The command line fills this in when it is built;
// until then nothing can be asked.
using CommandLineInputRequest = std::function<bool(const char* prompt, const char* initialText,
                                              const char* responseObject,
                                              const char* responseCommand)>;
extern CommandLineInputRequest g_requestCommandLineInput;

// Whether the command line still waits for the answer to the question last asked; empty until
// the command line is built. An asker that finds it no longer waiting, with no answer received,
// knows the user dropped the question.
using CommandLineWaitingQuery = std::function<bool()>;
extern CommandLineWaitingQuery g_commandLineWaiting;
