#pragma once

#include "lib/cached_list.h"

#include <memory>
#include <string>
#include <vector>

struct DirectoryEntry {
    std::string m_name;  // the entry's own name, without its folder
    bool m_isDirectory = false;
};

// One folder, read completely when the listing is made. Entries come in the order the platform
// lists them, without "." and "..". Symbolic links to folders are left out, so that a walk over
// a tree never follows a link back into itself.
class DirectoryListing
{
public:
    explicit DirectoryListing(const std::string& path);

    std::string m_path;  // as given, with backslashes turned into "/"
    CachedList<DirectoryEntry> m_entries;
    std::string m_error;  // why the folder could not be read; empty when it was
};

// Lists a folder, and optionally every folder below it, one entry per call. When recursing,
// folders are not returned as entries: all the files of a folder come before the files of its
// subfolders, and of the subfolders found in one folder the last found is walked first.
class DirectoryWalker
{
public:
    // Reads the starting folder at once.
    DirectoryWalker(const char* path, bool recurse);
    DirectoryWalker(const DirectoryWalker&) = delete;
    DirectoryWalker& operator=(const DirectoryWalker&) = delete;

    // The next entry, valid until the next call; null once the walk is over. A starting folder
    // that cannot be read is reported as a fatal assertion; unreadable subfolders are skipped.
    const DirectoryEntry* GetNextItem();
    // The folder of the entry GetNextItem returned last.
    const std::string& GetCurrentDirectory() const;

private:
    std::unique_ptr<DirectoryListing> m_current;  // null once the walk is over
    int m_currentIndex = 0;                       // the next entry of m_current
    std::vector<std::unique_ptr<DirectoryListing>> m_pending;  // a stack: the last is read next
    bool m_recurse;
    DirectoryEntry m_entry;  // the entry GetNextItem returned last
};
