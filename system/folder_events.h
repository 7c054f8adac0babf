#pragma once

#include <memory>
#include <string>
#include <vector>

// What the file watcher's thread sleeps on: the system's reports of changes to the entries of
// the folders it follows (inotify), a wake-up from another thread, or a timeout. One thread
// uses it, except for Wake.
class FolderEvents
{
public:
    struct Event {
        int m_watch = -1;
        std::string m_name;         // the entry that changed; empty for the folder itself
        bool m_folderGone = false;  // the folder was removed, moved or unmounted: no more events
        bool m_overflow = false;    // events were lost (m_watch is -1): anything may have changed
    };

    // Ready to wake and to time out; folders are followed once Listen has succeeded.
    FolderEvents();
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Starts hearing the system's reports: false when it gives none, and then Add never follows.
    bool Listen();

    // Any thread: the present Wait, or else the next one, returns at once.
    void Wake();
    // Until Wake, the timeout (negative: none) or, with hearEvents, a queued event.
    void Wait(double timeoutSeconds, bool hearEvents);

    // Follows the changes in the folder: a watch number, shared by every path that names the
    // same folder, or -1 where changes would go unreported (a network or user filesystem, a
    // folder that is not there or is not a folder, the system's limit of watches).
    int Add(const std::string& folder);
    // One user of the watch fewer; the system's watch ends with the last.
    void Remove(int watch);
    // The events queued now, without waiting; those of watches already ended are left out. A
    // watch named in an m_folderGone event has ended with all its users.
    std::vector<Event> Read();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Whether a change to the file at the path shows as an event of its folder: not for a symbolic
// link (its target may be elsewhere) or a file with other hard links (it may be written through
// another folder). A file that is not there shows when it comes.
bool ChangesShowInFolder(const char* path);
