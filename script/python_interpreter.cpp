#include "script/python_interpreter.h"

#include "script/python_api.h"

namespace {

bool g_running = false;

// False with the reason when the status is an error.
bool Succeeded(PyStatus status, std::string* error)
{
    if (!PyStatus_Exception(status)) {
        return true;
    }
    *error = status.err_msg ? status.err_msg : "the interpreter could not start";
    return false;
}

// Puts the folder first on sys.path; the lock is held. Only memory can run out here, and the
// scripts then find their modules as far as the path goes.
void PutFirstOnPath(const std::string& folder)
{
    PyObject* path = PySys_GetObject("path");
    PyObject* name = PyUnicode_DecodeFSDefault(folder.c_str());
    if (!path || !name || PyList_Insert(path, 0, name) != 0) {
        PyErr_Clear();
    }
    Py_XDECREF(name);
}

}  // namespace

bool StartInterpreter(const std::string& dataFolder, const std::string& homeFolder,
                      std::string* error)
{
    if (g_running) {
        return true;
    }
    PyConfig config;
    // Isolated: no PYTHON* environment variables, no user site folder, no signal handlers
    // (the editor keeps its own), and the standard streams left as they are.
    PyConfig_InitIsolatedConfig(&config);
    config.site_import = 0;
    config.write_bytecode = 0;
    const bool started = Succeeded(Py_InitializeFromConfig(&config), error);
    PyConfig_Clear(&config);
    if (!started) {
        return false;
    }
    // The user's folder is searched before the program's, so that a module of the user's can
    // stand in for a shipped one.
    PutFirstOnPath(dataFolder);
    PutFirstOnPath(homeFolder);
    g_running = true;
    // The lock is taken again for each call into Python.
    PyEval_SaveThread();
    return true;
}

bool IsInterpreterRunning()
{
    return g_running;
}

PythonLock::PythonLock()
    : m_state(static_cast<int>(PyGILState_Ensure()))
{
}

PythonLock::~PythonLock()
{
    PyGILState_Release(static_cast<PyGILState_STATE>(m_state));
}

PythonUnlock::PythonUnlock()
    : m_threadState(PyEval_SaveThread())
{
}

PythonUnlock::~PythonUnlock()
{
    PyEval_RestoreThread(static_cast<PyThreadState*>(m_threadState));
}

#if defined(__SANITIZE_ADDRESS__)
// The interpreter lives until the process ends and is never finalised, so what it holds then
// is not lost memory. The leak checker reads this when the program is built with it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
