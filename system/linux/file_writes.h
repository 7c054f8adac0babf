#pragma once

#include <cstddef>
#include <string>

// Writes all of it, going on after interruptions and partial writes. 0, or the error.
int WriteAll(int fd, const char* data, size_t length);

// Flushes a folder's entries (a file created or renamed in it) to disk; "" is the current
// folder. 0, or the error.
int SyncFolder(const std::string& folder);

// A new, unique, hidden file in `folder` ("" or ending in "/") named after `name`, open for
// writing and readable by this user only. The descriptor (or -1 with errno set) and its path.
int CreateFileBeside(const std::string& folder, const std::string& name, std::string* path);
