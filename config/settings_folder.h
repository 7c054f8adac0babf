#pragma once

#include <string>

// The folder that holds the user's settings and state files; set once at start-up.
extern std::string g_homeDir;

// The home folder for these environment values (null when unset): APPDATA + "/Scrivlet" when
// set, else XDG_CONFIG_HOME + "/Scrivlet", else HOME + "/.config/Scrivlet"; normalised. Empty
// when none of them is usable.
std::string ChooseHomeFolder(const char* appData, const char* xdgConfigHome, const char* home);

// Finds the home folder from the environment and creates it when missing. Either failure is a
// fatal assertion.
void InitialiseHomeFolder();

// g_homeDir, a "/" and the file name.
std::string HomeFilePath(const char* fileName);
