#pragma once

#include "script/python_api.h"

#include <cstdio>

// The main namespace (the module __main__), where the start-up scripts define the functions
// that "Script" calls. These need the interpreter's lock.

// The namespace's dictionary, borrowed.
PyObject* MainNamespace();

// Empties the namespace to what a new interpreter has: its name and the built-ins.
void ClearMainNamespace();

// Runs the open file in the namespace, with __file__ set to `path` while it runs. False with
// the Python error pending when it raised. The file stays open.
bool RunFileInMainNamespace(FILE* file, const char* path);
