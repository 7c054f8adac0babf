#include "app/command_line.h"
#include "app/system_info.h"
#include "platform/message_dialog.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (IsMessageBoxStart(argc, argv)) {
        RunMessageBoxStart(argc, argv);
    }
    InitialiseHomeFolder();
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
