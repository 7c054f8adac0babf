/*
 * Checks for the special starts first, so a version request ends the process before the home
 * folder is initialised.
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
    // Leaves out argv[0], the program's name, so argc 3 gives two arguments.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (PrintVersionIfAsked(arguments)) {
        return 0;
    }
    ReportDiagnosticsInMessageBoxes();
    InitialiseHomeFolder();
    return RunProgram(arguments);
}
