/*
 * Runs functions of Python's main namespace as commands. Both command methods go through Start
 * first, which does its work once and records in m_running whether Python can be used. A call then
 * holds the interpreter's lock while it looks up the function, runs it under the interrupt watch,
 * copies its result and prints an error. The output page is brought forward only after the lock is
 * released.
 */
#include "script/python_bridge.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/gui_manager.h"
#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/string_utils.h"
#include "script/editor_module.h"
#include "script/python_api.h"
#include "script/python_interpreter.h"
#include "script/python_namespace.h"
#include "script/python_output.h"
#include "script/python_text.h"
#include "script/script_interrupt.h"
#include "system/file_helpers.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

PythonBridge* g_script = nullptr;

const char* const kUserStartupHeader =
    "# This file is executed at startup and can be used to add functions to the\n"
    "# global Python namespace. These functions can then be called be various actions\n"
    "# in the editor including menu and keypress events. For example Python functions\n"
    "# see the main startup.py script in the Scrivlet's data directory.\n";

namespace {

// Brings the "Python" page to the front of the output window, shown, with the focus.
void FocusPythonOutput()
{
    if (g_guiManager) {
        g_guiManager->Show("PythonOutput");
        if (Widget* output = g_guiManager->GetWidgetByName("PythonOutput")) {
            g_guiManager->SetFocus(output);
        }
    }
}

// A new copy of the result's text for a command: a str as it is, an int in decimal; null for
// anything else. The lock is held; a str that cannot be turned back into bytes sets an error.
char* CommandResultOf(PyObject* result)
{
    if (PyUnicode_Check(result)) {
        const std::optional<std::string> text = FromPythonText(result);
        return text ? StrDup(text->c_str()) : nullptr;
    }
    if (PyLong_Check(result)) {
        // Through int(), so that True gives 1, not "True".
        PyObject* number = PyNumber_Long(result);
        // Each step is skipped once an earlier one has failed, which leaves the Python error
        // pending for HandleCommand to print. The copy is made before `decimal` is released,
        // because `text` points into that object.
        PyObject* decimal = number ? PyObject_Str(number) : nullptr;
        const char* text = decimal ? PyUnicode_AsUTF8(decimal) : nullptr;
        char* copy = text ? StrDup(text) : nullptr;
        Py_XDECREF(decimal);
        Py_XDECREF(number);
        return copy;
    }
    return nullptr;
}

}  // namespace

PythonBridge::PythonBridge(const std::string& programFolder, const std::string& homeFolder,
                           std::function<bool()> isInterruptKeyHeld)
    : CommandReceiver("Script"),
      m_programFolder(programFolder),
      m_homeFolder(homeFolder),
      m_userStartupPath(homeFolder + "/user_startup.py"),
      m_isInterruptKeyHeld(std::move(isInterruptKeyHeld))
{
    // Comes last, so a command can find the bridge only with its members set.
    g_commandSender.RegisterReceiver(this);
}

void PythonBridge::Start()
{
    if (m_started) {
        return;
    }
    // Set before any script runs: a start-up script that sends a command to "Script" comes back
    // here and must not begin a second start. It also stays set after a failure, so Python is
    // tried once per bridge.
    m_started = true;
    const double startTime = GetHighResTime();
    std::string error;
    // Python accepts additions to its table of built-in modules only before it is initialised, so
    // a later bridge in the same process skips this.
    if (!IsInterpreterRunning()) {
        AddEditorModule();
    }
    m_running = StartInterpreter(m_programFolder + "/data", m_homeFolder, &error);
    if (!m_running) {
        ReleaseWarning(false, "Python could not start: %s", error.c_str());
        return;
    }
    // Needed before the first script, since RunStartupScript hands the watch to its call.
    m_interruptWatch = std::make_unique<ScriptInterruptWatch>(m_isInterruptKeyHeld);
    {
        const PythonLock lock;
        // A bridge made again (in tests) starts from an empty namespace, as the first did.
        ClearMainNamespace();
        // After the clearing, which would otherwise remove the name `editor` that the catchers
        // look up here for each line they send.
        StartPythonOutput(MainNamespace());
    }
    // Both scripts share one namespace, so the user's script, running second, can call or redefine
    // the shipped functions.
    RunStartupScript((m_programFolder + "/data/startup.py").c_str());
    if (FileExists(m_userStartupPath.c_str())) {
        RunStartupScript(m_userStartupPath.c_str());
    } else if (FILE* file = std::fopen(m_userStartupPath.c_str(), "wb")) {
        // The new file is not run this time; it holds nothing but comment lines.
        std::fputs(kUserStartupHeader, file);
        std::fclose(file);
    }
    DebugOut("Python startup time %.2f\n", GetHighResTime() - startTime);
}

PythonBridge::~PythonBridge()
{
    g_commandSender.UnregisterReceiver(this);
}

void PythonBridge::RunStartupScript(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        ReleaseAssert(false, "Couldn't open Python startup script '%s'", path);
        return;
    }
    // Checked after opening, so a missing file is reported even when Python is not running.
    if (!m_running) {
        std::fclose(file);
        return;
    }
    bool ran = false;
    {
        const PythonLock lock;
        // Declared after the lock and so destroyed before it: the watch on this call ends while
        // the lock is still held.
        const WatchedScriptCall watched(m_interruptWatch.get());
        ran = RunFileInMainNamespace(file, path);
        if (!ran) {
            PrintPythonError();
        }
        // Comes after the error is printed, so that a last line without a line break, from the
        // script or the traceback, is sent too.
        FlushPythonOutput();
    }
    std::fclose(file);
    if (!ran) {
        FocusPythonOutput();
    }
}

char* PythonBridge::HandleCommand(const char*, const char* command, const char* arguments)
{
    Start();
    if (!m_running) {
        return g_nothing;
    }
    char* answer = nullptr;
    bool raised = false;
    {
        const PythonLock lock;
        // A borrowed reference, not released here; a missing name gives null without raising an
        // error.
        PyObject* function = PyDict_GetItemString(MainNamespace(), command);
        if (!function || !PyCallable_Check(function)) {
            return g_nothing;
        }
        const WatchedScriptCall watched(m_interruptWatch.get());
        PyObject* result = nullptr;
        // Null and empty arguments differ: null calls f(), while an empty string calls f('').
        if (arguments) {
            if (PyObject* text = ToPythonText(arguments)) {
                result = PyObject_CallOneArg(function, text);
                Py_DECREF(text);
            }
        } else {
            result = PyObject_CallNoArgs(function);
        }
        if (result) {
            answer = CommandResultOf(result);
            Py_DECREF(result);
        }
        // Asks Python instead of testing `result`, because turning the result into text can fail
        // after the function itself has succeeded.
        raised = PyErr_Occurred() != nullptr;
        if (raised) {
            PrintPythonError();
        }
        FlushPythonOutput();
    }
    if (raised) {
        FocusPythonOutput();
    }
    return answer ? answer : g_nothing;
}

bool PythonBridge::HandlesCommand(const char* command)
{
    // Even the question can start Python and run the start-up scripts, since the functions it asks
    // about exist only after them.
    Start();
    if (!m_running) {
        return false;
    }
    const PythonLock lock;
    PyObject* function = PyDict_GetItemString(MainNamespace(), command);
    return function && PyCallable_Check(function);
}
