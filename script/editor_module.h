#pragma once

// The module "editor" through which scripts reach the editor:
//   send_command(object, command[, arguments]) sends a text command with the sender "Script"
//     and answers its result as a str, or None for no result;
//   system(command_line) runs a command line and answers its wait status as an int;
//   rename(from, to) renames a file over `to` in one step and answers 1, or 0 when it failed.
// Arguments that do not fit give None; send_command also prints the error. send_command raises
// RuntimeError on any thread but the editor's main thread.

// Makes the module importable; on the main thread, before the interpreter starts.
void AddEditorModule();
