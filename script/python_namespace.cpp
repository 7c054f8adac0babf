/*
 * Finds, resets and runs files in the dictionary of __main__. It is one dictionary throughout, so
 * what a script defines stays there for later scripts and commands.
 */
#include "script/python_namespace.h"

PyObject* MainNamespace()
{
    PyObject* main = PyImport_AddModule("__main__");
    return main ? PyModule_GetDict(main) : nullptr;
}

void ClearMainNamespace()
{
    PyObject* names = MainNamespace();
    // Fetched before anything is removed: without it the names stay as they were.
    PyObject* builtins = PyImport_ImportModule("builtins");
    if (names && builtins) {
        PyDict_Clear(names);
        PyDict_SetItemString(names, "__builtins__", builtins);
        PyObject* name = PyUnicode_FromString("__main__");
        if (name) {
            PyDict_SetItemString(names, "__name__", name);
        }
        Py_XDECREF(name);
    }
    Py_XDECREF(builtins);
    PyErr_Clear();
}

bool RunFileInMainNamespace(FILE* file, const char* path)
{
    PyObject* names = MainNamespace();
    PyObject* pathText = PyUnicode_DecodeFSDefault(path);
    if (!names || !pathText || PyDict_SetItemString(names, "__file__", pathText) != 0) {
        Py_XDECREF(pathText);
        return false;
    }
    Py_DECREF(pathText);
    // The same dictionary serves as globals and locals, so top-level definitions land in the
    // namespace; the 0 leaves closing the file to the caller.
    PyObject* result = PyRun_FileExFlags(file, path, Py_file_input, names, names, 0, nullptr);
    Py_XDECREF(result);
    // Kept aside while an error is pending, which the dictionary would otherwise see.
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // Fails harmlessly when the script has deleted __file__ itself.
    if (PyDict_DelItemString(names, "__file__") != 0) {
        PyErr_Clear();
    }
    PyErr_Restore(type, value, traceback);
    // Only compares the pointer, whose reference is already released.
    return result != nullptr;
}
