#include "system/file_update_watcher.h"

#include "lib/debug_utils.h"
#include "system/folder_events.h"
#include "system/threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

FileUpdateWatcher g_fileUpdateWatcher;

namespace {

using Clock = std::chrono::steady_clock;

// After a turn that heard events the thread lets more gather for a moment before it listens
// again, so that one save by another program (a handful of events) wakes it twice or so. Folders
// that go on changing turn after turn (a log written, a build's output) are then heard only
// once a second, which costs what a poll would.
constexpr double kSettleSeconds = 0.05;
constexpr int kBusyTurns = 3;
constexpr double kBusySettleSeconds = 1.0;

struct WatchedFolder;

struct WatchedFile {
    explicit WatchedFile(const char* path) : m_path(path) {}

    // Read by the watcher thread outside the lock, so it never changes.
    const std::string m_path;
    FileStamp m_stamp;
    int m_refCount = 1;

    // The rest belongs to the watcher thread alone.
    WatchedFolder* m_folder = nullptr;  // null until the thread has taken the file in
    std::string m_name;                 // the file's entry in its folder
    bool m_pollAlone = false;  // its changes may not show as its folder's events
    bool m_due = false;        // to be read on this turn
};

// The files of one folder share its watch.
struct WatchedFolder {
    int m_watch = -1;  // -1: changes here go unreported, and the files are polled
    std::vector<WatchedFile*> m_files;
};

// The folder part of a path and the name of its last entry.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

double Since(Clock::time_point then)
{
    return std::chrono::duration<double>(Clock::now() - then).count();
}

// The shorter of two timeouts, where a negative one is none.
double Sooner(double timeout, double other)
{
    return timeout < 0.0 ? other : std::min(timeout, other);
}

}  // namespace

struct FileUpdateWatcher::State {
    // Entries are appended by any thread under m_lock but removed only by the watcher thread, so
    // the thread may read an entry's status outside the lock without it disappearing.
    std::vector<std::unique_ptr<WatchedFile>> m_files;
    CriticalSection m_lock;  // guards m_files, the entries' stamps and counts, and m_removeQueue
    std::deque<std::string> m_removeQueue;

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_appInactive{false};
    std::atomic<double> m_pollInterval{1.0};
    std::atomic<bool> m_turnEachIntervalForTesting{false};
    std::atomic<int> m_turns{0};

    // What the thread sleeps on; its wake-up serves the destructor, a new or ended watch and
    // the editor coming to the front.
    FolderEvents m_events;
    ThreadHandle m_thread;

    // The watcher thread's own: the folders of the files it has taken in, by path.
    std::map<std::string, WatchedFolder> m_folders;

    WatchedFile* Find(const char* path)
    {
        for (const auto& file : m_files) {
            if (file->m_path == path) {
                return file.get();
            }
        }
        return nullptr;
    }

    static void ThreadProcedure(void* state) { static_cast<State*>(state)->Run(); }
    void Run();
    void ServeRemoveQueue();
    void Forget(WatchedFile* file);
    void TakeInNewFiles();
    bool TakeEvents(bool& readAll);
    void Follow(const std::string& path, WatchedFolder& folder);
    void ReadFiles(bool all, bool pollDue);
    bool AnyPolled() const;
    void Stop();
};

void FileUpdateWatcher::State::Run()
{
    m_events.Listen();  // without it every folder is polled
    bool readAll = true;
    bool resting = false;  // in the background, and read once there already
    int heardInARow = 0;
    Clock::time_point lastPoll = Clock::now();
    while (!m_stopRequested) {
        ++m_turns;
        ServeRemoveQueue();
        TakeInNewFiles();
        const bool inactive = m_appInactive;
        if (resting && !inactive) {
            resting = false;
            readAll = true;  // whatever happened in the background
        }
        bool heard = false;
        if (!resting) {
            heard = TakeEvents(readAll);
            const bool pollDue = readAll || Since(lastPoll) >= m_pollInterval;
            if (pollDue) {
                lastPoll = Clock::now();
                for (auto& [path, folder] : m_folders) {
                    if (folder.m_watch < 0) {
                        Follow(path, folder);  // it may have come back, or a watch come free
                    }
                }
            }
            ReadFiles(readAll, pollDue);
            readAll = false;
            resting = inactive;
        }

        const double interval = m_pollInterval;
        double timeout = -1.0;
        if (!resting && AnyPolled()) {
            timeout = std::max(0.0, interval - Since(lastPoll));
        }
        if (m_turnEachIntervalForTesting) {
            timeout = Sooner(timeout, interval);
        }
        heardInARow = heard ? heardInARow + 1 : 0;
        const bool settling = heard && !resting;
        if (settling) {
            timeout = Sooner(timeout,
                             heardInARow >= kBusyTurns ? kBusySettleSeconds : kSettleSeconds);
        }
        m_events.Wait(timeout, !resting && !settling);
    }
}

void FileUpdateWatcher::State::ServeRemoveQueue()
{
    ScopedCriticalSection hold(m_lock, "FileWatcherProc3");
    while (!m_removeQueue.empty()) {
        const std::string& path = m_removeQueue.front();
        for (auto it = m_files.begin(); it != m_files.end(); ++it) {
            if ((*it)->m_path == path) {
                if (--(*it)->m_refCount <= 0) {
                    Forget(it->get());
                    m_files.erase(it);
                }
                break;
            }
        }
        m_removeQueue.pop_front();
    }
}

// The folder's watch ends with its last file.
void FileUpdateWatcher::State::Forget(WatchedFile* file)
{
    if (file->m_folder == nullptr) {
        return;
    }
    std::vector<WatchedFile*>& siblings = file->m_folder->m_files;
    siblings.erase(std::find(siblings.begin(), siblings.end(), file));
    if (siblings.empty()) {
        if (file->m_folder->m_watch >= 0) {
            m_events.Remove(file->m_folder->m_watch);
        }
        m_folders.erase(SplitPath(file->m_path).first);
    }
}

// A new file is read once its folder is followed, so that no change falls between the two.
void FileUpdateWatcher::State::TakeInNewFiles()
{
    std::vector<WatchedFile*> fresh;
    {
        ScopedCriticalSection hold(m_lock, "FileWatcherProc4");
        for (const auto& file : m_files) {
            if (file->m_folder == nullptr) {
                fresh.push_back(file.get());
            }
        }
    }
    for (WatchedFile* file : fresh) {
        auto [folderPath, name] = SplitPath(file->m_path);
        const auto [entry, added] = m_folders.try_emplace(folderPath);
        if (added) {
            entry->second.m_watch = m_events.Add(folderPath);
        }
        entry->second.m_files.push_back(file);
        file->m_folder = &entry->second;
        file->m_name = std::move(name);
        file->m_due = true;
    }
}

// Marks the files the events name; true when there were any. Lost events read everything.
bool FileUpdateWatcher::State::TakeEvents(bool& readAll)
{
    const std::vector<FolderEvents::Event> events = m_events.Read();
    for (const FolderEvents::Event& event : events) {
        if (event.m_overflow) {
            readAll = true;
            // A lost report of a watch's end would leave its folder unheard.
            for (auto& [path, folder] : m_folders) {
                Follow(path, folder);
            }
            continue;
        }
        for (auto& [path, folder] : m_folders) {
            if (folder.m_watch != event.m_watch) {
                continue;
            }
            if (event.m_folderGone) {
                folder.m_watch = -1;  // ended already
                Follow(path, folder);
                continue;
            }
            for (WatchedFile* file : folder.m_files) {
                file->m_due = file->m_due || file->m_name == event.m_name;
            }
        }
    }
    return !events.empty();
}

// Follows whatever folder the path names now, in place of the one followed so far, and reads
// all its files.
void FileUpdateWatcher::State::Follow(const std::string& path, WatchedFolder& folder)
{
    const int watch = m_events.Add(path);
    if (folder.m_watch >= 0) {
        m_events.Remove(folder.m_watch);
    }
    folder.m_watch = watch;
    for (WatchedFile* file : folder.m_files) {
        file->m_due = true;
    }
}

// The due files, the polled ones too when a poll is due, or all. The lock is left while a
// file's status is read, so a slow network file never keeps the main thread waiting in
// GetModTime.
void FileUpdateWatcher::State::ReadFiles(bool all, bool pollDue)
{
    std::vector<WatchedFile*> due;
    for (auto& [path, folder] : m_folders) {
        for (WatchedFile* file : folder.m_files) {
            const bool polled = folder.m_watch < 0 || file->m_pollAlone;
            if (all || file->m_due || (pollDue && polled)) {
                due.push_back(file);
            }
            file->m_due = false;
        }
    }
    for (WatchedFile* file : due) {
        if (m_stopRequested) {
            return;
        }
        if (file->m_folder->m_watch >= 0) {
            file->m_pollAlone = !ChangesShowInFolder(file->m_path.c_str());
        }
        const FileStamp stamp = ReadFileStamp(file->m_path.c_str());
        ScopedCriticalSection hold(m_lock, "FileWatcherProc2");
        if (stamp.m_known) {
            file->m_stamp = stamp;
        }
    }
}

bool FileUpdateWatcher::State::AnyPolled() const
{
    for (const auto& [path, folder] : m_folders) {
        for (const WatchedFile* file : folder.m_files) {
            if (folder.m_watch < 0 || file->m_pollAlone) {
                return true;
            }
        }
    }
    return false;
}

void FileUpdateWatcher::State::Stop()
{
    m_stopRequested = true;
    m_events.Wake();
    ResumeSuspendedThread(m_thread.get());
    m_thread->Join();
    m_thread.reset();
}

FileUpdateWatcher::FileUpdateWatcher() : m_state(std::make_unique<State>()) {}

FileUpdateWatcher::~FileUpdateWatcher()
{
    if (m_state->m_thread) {
        m_state->Stop();
    }
}

void FileUpdateWatcher::Initialise()
{
    m_state->m_thread = StartThread(State::ThreadProcedure, m_state.get());
    ReleaseAssert(m_state->m_thread != nullptr,
                  "FileUpdateWatcher::Initialise couldn't create thread");
}

void FileUpdateWatcher::StartWatch(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::StartWatch");
    if (WatchedFile* file = m_state->Find(path)) {
        ++file->m_refCount;
        return;
    }
    m_state->m_files.push_back(std::make_unique<WatchedFile>(path));
    m_state->m_events.Wake();
}

bool FileUpdateWatcher::EndWatch(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::EndWatch");
    if (m_state->Find(path) == nullptr) {
        return false;
    }
    m_state->m_removeQueue.emplace_back(path);
    m_state->m_events.Wake();
    return true;
}

FileStamp FileUpdateWatcher::GetStamp(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::GetStamp");
    const WatchedFile* file = m_state->Find(path);
    return file != nullptr ? file->m_stamp : FileStamp();
}

FileStamp FileUpdateWatcher::GetStampForce(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::GetStampForce");
    WatchedFile* file = m_state->Find(path);
    if (file == nullptr) {
        return FileStamp();
    }
    const FileStamp stamp = ReadFileStamp(file->m_path.c_str());
    if (stamp.m_known) {
        file->m_stamp = stamp;
    }
    return stamp;
}

unsigned FileUpdateWatcher::GetModTime(const char* path)
{
    return GetStamp(path).DisplayTime();
}

unsigned FileUpdateWatcher::GetModTimeForce(const char* path)
{
    return GetStampForce(path).DisplayTime();
}

void FileUpdateWatcher::SetAppActive(bool active)
{
    m_state->m_appInactive = !active;
    if (active) {
        m_state->m_events.Wake();
    }
}

void FileUpdateWatcher::SetPollIntervalForTesting(double seconds)
{
    m_state->m_pollInterval = seconds;
    m_state->m_turnEachIntervalForTesting = true;
}

int FileUpdateWatcher::GetTurnCountForTesting() const
{
    return m_state->m_turns;
}
