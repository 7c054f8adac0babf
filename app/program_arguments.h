#pragma once

#include <string>
#include <vector>

// What the program's arguments ask for. Each argument is one file name, spaces and all. An argument
// that begins with "-" (and is more than the "-" alone) is an option, wherever it stands, until
// an argument "--", after which every argument is a file name.
struct ProgramArguments {
    bool showUsage = false;    // "--help", or an option the editor does not know
    bool newInstance = false;  // "--new-instance" (any case)
    bool wait = false;         // "--wait" (any case): return once the files' documents close
    bool showVersion = false;  // "--version" (any case)
    std::vector<std::string> files;
};

extern const char kUsageCaption[];
extern const char kUsageText[];

// With "--version" among the options, and no option the usage answers, prints "scrivlet
// <version>" on standard output and returns true. It runs before the settings folder is looked for, so that
// it works wherever the program is installed or packaged, with or without a home folder.
bool PrintVersionIfAsked(const std::vector<std::string>& arguments);

// The arguments, without the program's name, as one line for messages that quote it.
std::string JoinArguments(const std::vector<std::string>& arguments);

ProgramArguments ParseProgramArguments(const std::vector<std::string>& arguments);

// A relative name is joined to the folder with "/"; an absolute one is used unchanged.
std::string MakeFullPath(const std::string& name, const std::string& currentFolder);

// The whole life of the process after its static objects: reads the arguments (without the
// program's name), reports what is wrong with them, hands the files to a running editor or
// changes to the program's folder and runs the editor. Returns the exit code: 0 after a normal
// session, the running editor's answer after a hand-over, 18 after the usage or an error box.
// With "--wait" it returns only once every file's document has closed (or its editor ended):
// 0 then, or 18 when a running editor went away without a word.
int RunProgram(const std::vector<std::string>& arguments);
