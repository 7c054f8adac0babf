#include "app/command_line.h"
#include "app/system_info.h"

int main(int argc, char** argv)
{
    InitialiseHomeFolder();
    return RunCommandLine(JoinArguments(argc, argv));
}
