#pragma once

#include "system/file_stamp.h"

#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using OwnedFile = std::unique_ptr<FILE, FileCloser>;

// Opens a file to read its bytes, as loading a document does. Only a regular file opens: a FIFO,
// a device, a socket or a folder is refused at once, and the open never waits for a writer.
// On failure the result is null and `error` says why in a few words ("Permission denied", "it
// is a folder"); on success `stamp` tells the version of the file that was opened.
OwnedFile OpenRegularFile(const char* path, FileStamp* stamp, std::string* error);

// The system's reason for the last failed call (errno), as a few words.
std::string LastSystemError();

// Whether something is at the path: Missing when nothing is (or a folder on the way is not), and
// Unreachable, with the system's reason, when the path cannot be examined (a loop of symbolic
// links, a folder the user may not enter).
enum class PathState { Present, Missing, Unreachable };
PathState ExaminePath(const char* path, std::string* reason);

// Reads up to `bytes` bytes at `offset` without moving the file's position, as several threads
// may do at once: the bytes read, fewer only at the end of the file, or -1 on a read error.
long long ReadFileAt(FILE* file, char* buffer, size_t bytes, long long offset);
// From now on ReadFileAt fails, as a failing disk would, on any read that reaches the byte at
// `offset`; -1 ends that.
void SetReadFailureOffsetForTesting(long long offset);
