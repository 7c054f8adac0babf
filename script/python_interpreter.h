#pragma once

#include <string>
#include <string_view>

// The one embedded interpreter of the process: made on first use, never finalised. The main
// thread holds its lock only while a `PythonLock` lives, so that the watch that interrupts a
// long script can take it in between. Python's own headers stay behind this file and the
// other files of script/.

// Starts the interpreter when it is not running yet: isolated from the user's environment
// variables, without the site module, and with the folders given put first on sys.path.
// False, with the reason, when it cannot start.
bool StartInterpreter(const std::string& dataFolder, const std::string& homeFolder,
                      std::string* error);
bool IsInterpreterRunning();

// Holds the interpreter's lock for the current thread; nests.
class PythonLock
{
public:
    PythonLock();
    ~PythonLock();
    PythonLock(const PythonLock&) = delete;
    PythonLock& operator=(const PythonLock&) = delete;

private:
    int m_state;
};

// Gives the lock up for as long as it lives, from code that holds it (a call from a script
// back into the editor).
class PythonUnlock
{
public:
    PythonUnlock();
    ~PythonUnlock();
    PythonUnlock(const PythonUnlock&) = delete;
    PythonUnlock& operator=(const PythonUnlock&) = delete;

private:
    void* m_threadState;
};
