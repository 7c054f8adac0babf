#include "script/editor_module.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "script/python_api.h"
#include "script/python_interpreter.h"
#include "script/python_output.h"
#include "script/python_text.h"
#include "system/file_helpers.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// The editor's commands run on its main thread only; a thread a script starts gets an error.
std::thread::id g_mainThread;

// The argument as bytes for a command; nothing, with a Python error set, when it is not a str
// or holds a NUL, which a command's text cannot carry.
std::optional<std::string> CommandText(PyObject* argument)
{
    std::optional<std::string> text = FromPythonText(argument);
    if (text && text->find('\0') != std::string::npos) {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return std::nullopt;
    }
    return text;
}

PyObject* SendCommandFromScript(PyObject*, PyObject* arguments)
{
    if (std::this_thread::get_id() != g_mainThread) {
        PyErr_SetString(PyExc_RuntimeError,
                        "send_command works only on the editor's main thread");
        return nullptr;
    }
    PyObject* objectName = nullptr;
    PyObject* command = nullptr;
    PyObject* commandArguments = nullptr;
    std::optional<std::string> texts[3];
    bool fits = PyArg_ParseTuple(arguments, "OO|O:send_command", &objectName, &command,
                                 &commandArguments) != 0;
    fits = fits && (texts[0] = CommandText(objectName)) && (texts[1] = CommandText(command));
    fits = fits && (!commandArguments || (texts[2] = CommandText(commandArguments)));
    if (!fits) {
        PrintPythonError();
        Py_RETURN_NONE;
    }
    char* result = nullptr;
    {
        // The command may call back into Python (a function bound through "Script"), and the
        // watch that stops long scripts takes the lock in between.
        const PythonUnlock unlock;
        result = SendCommand("Script", texts[0]->c_str(), texts[1]->c_str(),
                             texts[2] ? texts[2]->c_str() : nullptr);
    }
    const OwnedCommandResult owned(result);
    if (!result || result == g_nothing) {
        Py_RETURN_NONE;
    }
    return ToPythonText(result);
}

PyObject* RunSystemCommand(PyObject*, PyObject* arguments)
{
    PyObject* commandLine = nullptr;
    std::optional<std::string> text;
    if (!PyArg_ParseTuple(arguments, "O:system", &commandLine) ||
        !(text = CommandText(commandLine))) {
        PyErr_Clear();
        Py_RETURN_NONE;
    }
    int status = 0;
    {
        const PythonUnlock unlock;
        status = std::system(text->c_str());
    }
    return PyLong_FromLong(status);
}

PyObject* RenameFileFromScript(PyObject*, PyObject* arguments)
{
    PyObject* from = nullptr;
    PyObject* to = nullptr;
    std::optional<std::string> fromText;
    std::optional<std::string> toText;
    if (!PyArg_ParseTuple(arguments, "OO:rename", &from, &to) ||
        !(fromText = CommandText(from)) || !(toText = CommandText(to))) {
        PyErr_Clear();
        Py_RETURN_NONE;
    }
    // One rename that replaces `to`: a failure leaves `to` as it was.
    return PyLong_FromLong(RenameFile(fromText->c_str(), toText->c_str()) ? 1 : 0);
}

PyMethodDef g_editorFunctions[] = {
    {"send_command", SendCommandFromScript, METH_VARARGS, "Send a command to the editor."},
    {"system", RunSystemCommand, METH_VARARGS, "Execute a system command line."},
    {"rename", RenameFileFromScript, METH_VARARGS, "Rename a file."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef g_editorModule = {
    PyModuleDef_HEAD_INIT, "editor", nullptr, -1, g_editorFunctions,
    nullptr, nullptr, nullptr, nullptr,
};

PyObject* CreateEditorModule()
{
    return PyModule_Create(&g_editorModule);
}

}  // namespace

void AddEditorModule()
{
    g_mainThread = std::this_thread::get_id();
    PyImport_AppendInittab("editor", CreateEditorModule);
}
