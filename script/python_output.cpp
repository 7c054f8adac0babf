/*
 * Sends Python's output to "PythonOutput" line by line, through catcher objects that replace
 * sys.stdout and sys.stderr. Writing 'a\nb' sends a and keeps b until a line break or a flush, so
 * callers print a pending error first and flush afterwards.
 */
#include "script/python_output.h"

namespace {

// The catcher keeps a partial line until its line break comes: print() writes the text and
// the line break in two calls.
constexpr const char* kBootstrap =
    "import editor\n"
    "import sys\n"
    "class StreamCatcher:\n"
    "\tdef __init__(self):\n"
    "\t\tself.partial = ''\n"
    "\tdef write(self, stuff):\n"
    "\t\tlines = (self.partial + stuff).split('\\n')\n"
    "\t\tself.partial = lines.pop()\n"
    "\t\tfor line in lines:\n"
    "\t\t\teditor.send_command('PythonOutput', 'InsertLine', line)\n"
    "\t\treturn len(stuff)\n"
    "\tdef flush(self):\n"
    "\t\tif self.partial:\n"
    "\t\t\tline, self.partial = self.partial, ''\n"
    "\t\t\teditor.send_command('PythonOutput', 'InsertLine', line)\n"
    "sys.stderr = StreamCatcher()\n"
    "sys.stdout = StreamCatcher()\n";

void Flush(const char* streamName)
{
    PyObject* stream = PySys_GetObject(streamName);
    // A script may have replaced the stream with an object that has no flush; that error is
    // dropped.
    PyObject* result = stream ? PyObject_CallMethod(stream, "flush", nullptr) : nullptr;
    if (!result) {
        PyErr_Clear();
    }
    Py_XDECREF(result);
}

}  // namespace

void StartPythonOutput(PyObject* mainNamespace)
{
    // Runs in the main namespace, so scripts also see `editor`, `sys` and `StreamCatcher` there.
    PyObject* result = PyRun_String(kBootstrap, Py_file_input, mainNamespace, mainNamespace);
    if (!result) {
        PyErr_Clear();
    }
    Py_XDECREF(result);
}

void FlushPythonOutput()
{
    Flush("stdout");
    Flush("stderr");
}

void PrintPythonError()
{
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Takes the error out of the interpreter, which leaves none pending, and passes three
    // references to this function to release.
    PyErr_Fetch(&type, &value, &traceback);
    if (!type) {
        return;
    }
    PyErr_NormalizeException(&type, &value, &traceback);
    // A fetched traceback is held apart from the exception object, so it is attached before the
    // display.
    if (traceback && value) {
        PyException_SetTraceback(value, traceback);
    }
    // Not PyErr_Print, which ends the process on a SystemExit.
    PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}
