#pragma once

#include <map>
#include <string>
#include <vector>

class FolderEvents;

// The watched files grouped by folder, for the file watcher's thread alone: which folder watch
// hears each, which must be polled instead, and which are due to be read. The files of one
// folder share its watch.
class WatchedFolders
{
public:
    explicit WatchedFolders(FolderEvents& events) : m_events(events) {}
    WatchedFolders(const WatchedFolders&) = delete;
    WatchedFolders& operator=(const WatchedFolders&) = delete;

    // Follows the file's folder (one watch for all its files) and makes the file due: read once
    // its folder is followed, it misses no change.
    void Add(const std::string& path);
    // The folder's watch ends with its last file.
    void Remove(const std::string& path);

    // Makes due the files the queued events name, every file when events were lost, and every
    // file of a folder that went (whatever the path names now is followed). True when any
    // event was queued.
    bool TakeEvents();
    // Follows again the folders that could not be followed (one may have come back, or a watch
    // come free) and makes every polled file due.
    void Poll();
    void MakeAllDue();
    // The paths of the due files, which are due no longer. The caller reads each at once, so
    // whether a file must be polled is told again here from what its path names now (a
    // symbolic link, a file with other hard links).
    std::vector<std::string> TakeDue();
    bool AnyPolled() const;

private:
    struct Folder;
    struct File {
        Folder* m_folder = nullptr;
        std::string m_name;  // the file's entry in its folder
        bool m_pollAlone = false;  // its changes may not show as its folder's events
        bool m_due = true;
    };
    struct Folder {
        int m_watch = -1;  // -1: changes here go unreported, and the files are polled
        std::vector<File*> m_files;
    };

    // Follows whatever folder the path names now, in place of the one followed so far, and
    // makes all its files due.
    void Follow(const std::string& path, Folder& folder);

    FolderEvents& m_events;
    std::map<std::string, File> m_files;      // by path
    std::map<std::string, Folder> m_folders;  // by the folder part of the files' paths
};
