#pragma once

#include <string>
#include <string_view>
#include <vector>

// Files only this user may read, in folders only this user may enter: what the editor keeps
// for itself, such as the unsaved text of its documents. Nothing here follows a symbolic link,
// and only entries this user owns are listed, read or written.

// Makes the folder with mode 0700, or takes the one there when it is a real folder of this
// user, setting its mode to 0700. False for anything else at the path.
bool MakePrivateFolder(const std::string& path);

enum class PrivateEntryKind { Folder, File };
// The names of the real folders, or the regular files, of this user in the folder.
std::vector<std::string> ListPrivateEntries(const std::string& folder, PrivateEntryKind kind);

// The whole content of a regular file of this user; false when it cannot be read.
bool ReadPrivateFile(const std::string& path, std::string* content);

// Makes the file empty with mode 0600 unless a regular file of this user is there already.
// False, with the system's words in `error`, otherwise.
bool CreatePrivateFile(const std::string& path, std::string* error);

// Adds the bytes at the file's end and waits until they are on the disk.
bool AppendToPrivateFile(const std::string& path, std::string_view bytes, std::string* error);

// Removes the folder with the entries in it (one level: files and links, never what a link
// points to). False when something stayed.
bool RemovePrivateFolder(const std::string& path);

int CurrentProcessId();
