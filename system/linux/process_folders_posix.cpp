/*
 * Asks the system for the program's own folder and the current one; either comes back empty when
 * it cannot be found.
 */
#include "system/process_folders.h"

#include <limits.h>
#include <unistd.h>

#include <string>

std::string GetProgramFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no NUL, so only the returned length bounds the text.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string executable(buffer, static_cast<size_t>(length));
    const size_t lastSlash = executable.rfind('/');
    return lastSlash == std::string::npos ? std::string() : executable.substr(0, lastSlash);
}

std::string GetCurrentFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

bool SetCurrentFolder(const char* path)
{
    return chdir(path) == 0;
}
