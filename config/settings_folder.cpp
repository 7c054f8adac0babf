/*
 * Picks the per-user folder from environment variables, creates it when missing and builds file
 * paths inside it. InitialiseHomeFolder fills g_homeDir, which HomeFilePath only reads, so it has
 * to run first. The choice itself takes its values as arguments and touches no global.
 */
#include "config/settings_folder.h"

#include "lib/debug_utils.h"
#include "system/file_helpers.h"

#include <cstdlib>

std::string g_homeDir;

namespace {

bool IsSet(const char* value)
{
    // A variable set to an empty text counts as unset; otherwise it would give "/Scrivlet" at the
    // root.
    return value && *value;
}

}  // namespace

std::string ChooseHomeFolder(const char* appData, const char* xdgConfigHome, const char* home)
{
    std::string folder;
    if (IsSet(appData)) {
        folder = std::string(appData) + "/Scrivlet";
    } else if (IsSet(xdgConfigHome) && !IsRelativePath(xdgConfigHome)) {
        // A relative XDG_CONFIG_HOME is invalid and is ignored, as every desktop program does.
        folder = std::string(xdgConfigHome) + "/Scrivlet";
    } else if (IsSet(home)) {
        folder = std::string(home) + "/.config/Scrivlet";
    }
    NormalisePath(folder);
    return folder;
}

void InitialiseHomeFolder()
{
    g_homeDir = ChooseHomeFolder(getenv("APPDATA"), getenv("XDG_CONFIG_HOME"), getenv("HOME"));
    if (g_homeDir.empty()) {
        ReleaseAssert(false,
                      "APPDATA environment variable not set.\n"
                      "On a normal Windows machine this is set to something like\n"
                      "c:\\documents and settings\\application data\n"
                      "Please set it and try again");
        return;
    }
    if (!IsDirectory(g_homeDir.c_str())) {
        CreateDirectoryRecursive(g_homeDir.c_str());
        // The creation's result is not used; looking at the disk again is what detects a failure.
        ReleaseAssert(IsDirectory(g_homeDir.c_str()),
                      "Home directory '%s' does not exist and could not be created",
                      g_homeDir.c_str());
    }
}

std::string HomeFilePath(const char* fileName)
{
    return g_homeDir + "/" + fileName;
}
