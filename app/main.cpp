#include "app/command_line.h"
#include "app/system_info.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    InitialiseHomeFolder();
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
