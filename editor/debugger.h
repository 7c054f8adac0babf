#pragma once

#include "command/command_receiver.h"

#include <memory>
#include <string>

class BreakpointsManager;

// The debugger panel: the receiver "Debugger" turns "Run", "Attach", "Detach", "Pause", "Go",
// "Step" and "Stop" into commands to the receiver "Script", whose functions debug the program
// (data/debugger.py), polls the script once a second while attached for whether the program
// runs and where it stopped, and opens the file and line where it stopped. It owns the
// breakpoint store and hands the breakpoints to the script: all of them before "Run", and each
// one toggled while attached. The script reports the program's end with "ProgramEnded".
class Debugger : public CommandReceiver
{
public:
    Debugger();
    ~Debugger() override;

    // Every command answers "nothing".
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;

    // Once per main-loop pass: while attached, once a second, asks whether the program runs
    // and where it is. Opens no file.
    void Poll(double now);

    // "Not attached", "Running" or "Paused".
    const char* StateName() const;
    // Whether a program has been run or attached to since the editor started.
    bool HasBeenAttached() const { return m_hasBeenAttached; }
    // The file and line (from 0) where the program is paused; false unless attached and paused
    // at a known place.
    bool IsPausedAt(std::string* file, int* line) const;

    BreakpointsManager& Breakpoints() { return *m_breakpoints; }

    bool m_attached = false;
    bool m_running = false;
    double m_nextPoll = 0.0;
    std::string m_pcFile;
    int m_pcLine = 0;

private:
    void Attach();
    void Run();
    // Sends the command to "Script" with the sender "Debugger"; true when the answer is text
    // other than "nothing", which goes into `answer` when given.
    bool SendToScript(const char* command, const char* arguments = nullptr,
                      std::string* answer = nullptr);
    bool IsRunning();
    // Reads the program counter: "file@line". False, the PC unchanged, for any other answer.
    bool GetPc();
    void OpenPcFile();
    void ProgramEnded(const char* status);

    std::unique_ptr<BreakpointsManager> m_breakpoints;
    bool m_hasBeenAttached = false;
};

extern Debugger* g_debugger;
