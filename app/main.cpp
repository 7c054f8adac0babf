/*
 * Starts the process and hands the arguments, without the program name, to RunProgram. The home
 * folder is initialised first because RunProgram derives the hand-over socket path from g_homeDir.
 */
#include "app/program_arguments.h"
#include "config/settings_folder.h"
#include "platform/message_dialog.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (IsMessageBoxStart(argc, argv)) {
        RunMessageBoxStart(argc, argv);
    }
    ReportDiagnosticsInMessageBoxes();
    InitialiseHomeFolder();
    return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
