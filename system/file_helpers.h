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

// False for a missing path; else whether this user may not write it. A path with no write
// bit at all is read-only for every user, root included.
bool IsReadOnly(const char* path);
// Adds the owner's write permission. False for a missing path or when refused.
bool MakeWritable(const char* path);
// Size in bytes; 0 when the file cannot be examined.
long long GetFileSize(const char* path);
// Modification time in seconds since 1970, low 32 bits; 0 when the file cannot be examined.
unsigned GetFileModTime(const char* path);
bool RemoveFile(const char* path);
// Replaces `to` when it exists.
bool RenameFile(const char* from, const char* to);

bool IsRelativePath(const char* path);

// Backslashes become "/", runs of slashes one "/", a trailing "/" goes, and each ".." removes
// itself and the component before it. A ".." at the start of a relative path is kept; one
// directly after the root goes.
void NormalisePath(std::string& path);

// Names are case-sensitive here, so the path is left as it is.
void FixPathCase(std::string& path);

// Every "/" becomes a backslash.
void ToBackslashes(std::string& text);
