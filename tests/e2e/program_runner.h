#pragma once

#include <map>
#include <string>
#include <vector>

// Starts the editor binary as a user would, with its own environment, and watches it.
class RunningProgram
{
public:
    // `environment` changes the inherited environment: a value sets a variable, an empty
    // value removes it. The program starts in `workingFolder`, or in the test's own folder.
    RunningProgram(const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment,
                   const std::string& workingFolder = std::string());
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // True when the program ended within the time; collects its standard error meanwhile.
    bool WaitForExit(double seconds);
    bool IsRunning();
    void Signal(int signalNumber);

    // Whether the program has installed a handler for the signal (read from /proc), which
    // tells a test that start-up has reached that point.
    bool CatchesSignal(int signalNumber);

    // Reads what the program has written to standard error so far, without waiting, and tells
    // whether it holds the text.
    bool HasWrittenToStandardError(const std::string& text);

    int ExitCode() const { return m_exitCode; }
    const std::string& StandardError() const { return m_standardError; }

private:
    void DrainStandardError(int timeoutMilliseconds);

    int m_pid = -1;
    int m_stderrPipe = -1;
    int m_exitCode = -1;
    bool m_exited = false;
    std::string m_standardError;
};
