#pragma once

#include "script/python_api.h"

// What Python prints goes to the "PythonOutput" page: the standard output and error streams
// are replaced by catchers that send each whole line as the command "InsertLine". A partial
// line waits for its line break or a flush. All of these need the interpreter's lock.

// Runs the bootstrap in the namespace: imports editor and sys and puts the catchers in place.
void StartPythonOutput(PyObject* mainNamespace);

// Sends the lines the catchers still hold.
void FlushPythonOutput();

// Prints the pending Python error with its traceback through the catchers and clears it. A
// SystemExit is printed like any other error: a script never ends the editor.
void PrintPythonError();
