#pragma once

#include <string>

// What the command line asks for. The editor takes its arguments as one text (joined with
// spaces), so a name with spaces needs no quotes and "--new-instance name" is not an option.
struct CommandLineRequest {
    enum Kind { NoFile, OpenFile, NewInstance, ShowUsage };
    Kind kind = NoFile;
    std::string text;  // the command line with its outer quotes removed
};

extern const char kUsageCaption[];
extern const char kUsageText[];

std::string JoinArguments(int argc, const char* const* argv);

CommandLineRequest ParseCommandLine(const std::string& commandLine);

// A relative name is joined to the folder with "/"; an absolute one is used unchanged.
std::string MakeFullPath(const std::string& name, const std::string& currentFolder);

// The whole life of the process after its static objects: reads the command line, reports what
// is wrong with it, changes to the program's folder and runs the editor. Returns the exit code.
int RunCommandLine(const std::string& commandLine);
