#pragma once

#include "command/command_receiver.h"

#include <functional>
#include <memory>
#include <string>

class ScriptInterruptWatch;

// The receiver "Script": a command sent to it calls the Python function of that name in the
// main namespace, with the command's arguments as its one str argument or with none. Made once
// at start-up; when started, it starts the interpreter, sends everything Python prints to the
// "PythonOutput" page line by line, and runs the shipped start-up script and then the user's.
class PythonBridge : public CommandReceiver
{
public:
    // `programFolder` holds data/startup.py; the user's script is user_startup.py in
    // `homeFolder`, made with a short header on the first start. `isInterruptKeyHeld` reads
    // whether the key that stops a long script is held now.
    PythonBridge(const std::string& programFolder, const std::string& homeFolder,
                 std::function<bool()> isInterruptKeyHeld);
    ~PythonBridge() override;

    // Starts the interpreter and runs the start-up scripts, once: the editor does it after its
    // first frame, so that the window shows without waiting for Python, and a command that
    // reaches "Script" before then does it first.
    void Start();

    // Runs the file in the main namespace. A file that cannot be opened is a fatal assertion;
    // an error in it is printed to the Python page, which then takes the focus.
    void RunStartupScript(const char* path);

    // The function's str result, or the decimal text of an int (True and False give 1 and 0);
    // "nothing" for anything else, for a missing function and for one that raised.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    // Whether the main namespace holds a function of that name.
    bool HandlesCommand(const char* command) override;

    const std::string& UserStartupPath() const { return m_userStartupPath; }

private:
    std::string m_programFolder;
    std::string m_homeFolder;
    std::string m_userStartupPath;
    std::function<bool()> m_isInterruptKeyHeld;
    bool m_started = false;
    bool m_running = false;  // the interpreter started
    std::unique_ptr<ScriptInterruptWatch> m_interruptWatch;
};

extern PythonBridge* g_script;

// The first lines of a new user_startup.py.
extern const char* const kUserStartupHeader;
