#pragma once

#include "system/file_stamp.h"

#include <functional>
#include <memory>

// Watches the modification times and sizes of the open files from a thread of its own, so that
// the editor can tell that another program changed a file. The thread sleeps until the system
// reports a change in the folder of a watched file (a save by rename replaces the file, so the
// folder is what is followed) and then reads that file again. Files whose changes could go
// unreported are polled about once a second instead: on a network or user-space filesystem, in
// a folder the system will not follow (not there, or past its limit of watches), a symbolic
// link, a file with other hard links, and every file when the system reports nothing. When
// reports were lost, every file is read once. While the editor's window is in the background
// the thread takes in what has changed once and then nothing until the editor is active again,
// when it reads every file. Paths are compared exactly (names are case-sensitive here) and are
// not normalised.
class FileUpdateWatcher
{
public:
    FileUpdateWatcher();
    // Stops the thread and waits for it.
    ~FileUpdateWatcher();
    FileUpdateWatcher(const FileUpdateWatcher&) = delete;
    FileUpdateWatcher& operator=(const FileUpdateWatcher&) = delete;

    // Starts the watching thread; a fatal assertion when it cannot be created.
    void Initialise();

    // One more watcher of the path. A new entry reads 0 until the thread has read it, which it
    // does at once unless it is resting in the background.
    void StartWatch(const char* path);
    // One watcher fewer; the entry goes on the thread's next turn once none is left. False when
    // the path was not watched.
    bool EndWatch(const char* path);
    // The file as the thread last read it; not known when not watched or not read yet.
    FileStamp GetStamp(const char* path);
    // Reads the file's stamp now and keeps it; not known when not watched or unreadable.
    FileStamp GetStampForce(const char* path);
    // The same, as the time the status bar shows (low 32 bits of seconds since 1970); 0 when
    // not known or the file is gone.
    unsigned GetModTime(const char* path);
    unsigned GetModTimeForce(const char* path);

    void SetAppActive(bool active);

    // Runs on the watcher's thread whenever it reads a file for the first time or finds that
    // it changed, so that a loop asleep elsewhere can wake and show it; null for none.
    void SetChangeListener(std::function<void()> changed);

    // Tests make the thread poll the files it polls at this interval rather than once a second,
    // and take a turn at least that often even when it has nothing to poll.
    void SetPollIntervalForTesting(double seconds);
    // Tests follow the thread: the turns it has begun, one each time it wakes. Each turn serves
    // the ended watches and takes in the new ones, then reads the files reported changed and,
    // when a poll is due, the polled ones; it reads nothing while the editor is in the
    // background and was already read there.
    int GetTurnCountForTesting() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

extern FileUpdateWatcher g_fileUpdateWatcher;
