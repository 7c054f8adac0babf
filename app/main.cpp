#include "app/command_line.h"
#include "app/system_info.h"
#include "platform/message_dialog.h"

int main(int argc, char** argv)
{
    if (IsMessageBoxStart(argc, argv)) {
        RunMessageBoxStart(argc, argv);
    }
    InitialiseHomeFolder();
    return RunCommandLine(JoinArguments(argc, argv));
}
