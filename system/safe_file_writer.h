#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Why a save failed, for the user.
struct SaveFailure {
    // The system's words ("No space left on device"); empty when nothing failed.
    std::string reason;
    // The path runs through a symbolic link that another user left in a shared folder, which
    // is not followed.
    bool sharedFolderLink = false;
    // A file written in place failed part way: its old content is kept here.
    std::string keptCopy;
};

// Writes a file so that it ends up either wholly replaced or untouched. The bytes go to a new
// temporary file in the target's folder, which takes the old file's owner, group, permissions
// and extended attributes (access control lists, security labels), is flushed to disk and is
// then renamed over the target. A failed write, flush, close or rename leaves the target as it
// was and removes the temporary file. A symbolic link is written through: its target is
// replaced and the link stays; but not another user's link in a sticky, world-writable folder.
//
// A file whose owner, group or extended attributes the new file could not take, one with other
// hard links, and a writable file in a folder this user may not write are written in place
// instead, after a copy of the old content is safely on disk (see SaveInPlace).
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const char* path);
    // Removes the temporary file unless Commit succeeded.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool IsOpen() const;
    // Buffered; false from the first failure on, and nothing more is written.
    bool Write(const char* data, size_t length);
    // True only when every byte reached the disk and the file now stands at the target path.
    bool Commit();
    // Why the last operation failed, in the system's words; empty when nothing failed.
    const std::string& ErrorText() const;
    const SaveFailure& Failure() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
