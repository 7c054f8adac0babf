#pragma once

#include "system/file_stamp.h"

#include <memory>

// Watches the modification times and sizes of the open files from a thread of its own, about once a
// second, so that the editor can tell that another program changed a file. While the editor's
// window is in the background it polls once and then waits until it is active again. Paths are
// compared exactly (names are case-sensitive here) and are not normalised.
class FileUpdateWatcher
{
public:
    FileUpdateWatcher();
    // Stops the thread and waits for it.
    ~FileUpdateWatcher();
    FileUpdateWatcher(const FileUpdateWatcher&) = delete;
    FileUpdateWatcher& operator=(const FileUpdateWatcher&) = delete;

    // Starts the polling thread; a fatal assertion when it cannot be created.
    void Initialise();

    // One more watcher of the path (a new entry reads 0 until the next poll).
    void StartWatch(const char* path);
    // One watcher fewer; the entry goes on the thread's next turn once none is left. False when
    // the path was not watched.
    bool EndWatch(const char* path);
    // The file as the last poll found it; not known when not watched or not polled yet.
    FileStamp GetStamp(const char* path);
    // Reads the file's stamp now and keeps it; not known when not watched or unreadable.
    FileStamp GetStampForce(const char* path);
    // The same, as the time the status bar shows (low 32 bits of seconds since 1970); 0 when
    // not known or the file is gone.
    unsigned GetModTime(const char* path);
    unsigned GetModTimeForce(const char* path);

    void SetAppActive(bool active);

    // Tests make the thread poll faster than once a second.
    void SetPollIntervalForTesting(double seconds);
    // Tests follow the thread: the turns it has begun. Each turn polls, except while the editor
    // is in the background and was already polled there.
    int GetTurnCountForTesting() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

extern FileUpdateWatcher g_fileUpdateWatcher;
