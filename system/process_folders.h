#pragma once

#include <string>

// The folder that holds the running executable (its "data" folder lies beside it); empty when
// it cannot be found.
std::string GetProgramFolder();

std::string GetCurrentFolder();
bool SetCurrentFolder(const char* path);
