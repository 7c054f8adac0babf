#pragma once

#include <string>

// A save stopped between making its temporary file and renaming it over the target (the
// process killed, the power gone) leaves the temporary file behind. These remove such files
// once no writer holds them; nothing else is touched: only regular files of this user with no
// other hard links, whose name is exactly a save's temporary name, and whose writer's lock can
// be taken, which no running writer would let happen. The copies of the old content that a
// save in place keeps for the user have other names and stay. Links are never followed.

// The leftovers of saves of the file at `path`, in its folder (the folder of the file its
// symbolic links lead to, where the saves write). The number removed.
int RemoveLeftoversOfSaves(const char* path);

// The leftovers of saves of any file in `folder`. The number removed.
int RemoveLeftoversOfSavesInFolder(const std::string& folder);
