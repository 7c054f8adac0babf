#pragma once

#include <string>

// The program's own layer over the file system. Paths use "/"; on this platform a path is
// absolute exactly when it starts with "/", and names are case-sensitive.

// True when something (file or folder) exists at the path.
bool FileExists(const char* path);
bool IsDirectory(const char* path);

// Makes the folder, creating missing parents first. False when nothing was created, which
// includes a folder that already exists.
bool CreateDirectoryRecursive(const char* path);

bool IsRelativePath(const char* path);

// Backslashes become "/", runs of slashes one "/", a trailing "/" goes, and each ".." removes
// itself and the component before it. A ".." at the start of a relative path is kept; one
// directly after the root goes.
void NormalisePath(std::string& path);
