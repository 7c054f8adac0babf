#pragma once

#include <cstddef>
#include <string>

// Writes all of it, going on after interruptions and partial writes. 0, or the error.
int WriteAll(int fd, const char* data, size_t length);

// Flushes a folder's entries (a file created or renamed in it) to disk; "" is the current
// folder. 0, or the error.
int SyncFolder(const std::string& folder);

// A save's new, unique, hidden temporary file in `folder` ("" or ending in "/") named after
// `name`: ".<name>.scrivlet-XXXXXX" (SaveTemporaryPrefix), so that no other kind of file can be
// taken for one. It is open for writing and readable by this user only; the descriptor (or -1
// with errno set) and its path. The descriptor holds flock(LOCK_EX) on
// it for as long as it (or a duplicate of it) is open: a temporary file whose lock can be taken
// belongs to a writer that is gone (see RemoveLeftoversOfSaves).
int CreateTemporaryFileBeside(const std::string& folder, const std::string& name,
                              std::string* path);

// Gives the file at `from` a new, unique, hidden name in `folder` named after `name`
// (".<name>.XXXXXX", the name of a copy a save in place keeps), in one step that never
// replaces a file. 0 with its path, or the error.
int MoveToNameBeside(const std::string& from, const std::string& folder, const std::string& name,
                     std::string* path);

// What every temporary file of a save of `name` begins with; six letters or digits follow.
std::string SaveTemporaryPrefix(const std::string& name);
// What follows the name in every save's temporary name, before the six letters or digits.
extern const char* const kSaveTemporaryMarker;
