#include "system/file_update_watcher.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "system/folder_events.h"
#include "system/threads.h"
#include "system/watched_folders.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

FileUpdateWatcher g_fileUpdateWatcher;

namespace {

// After a turn that heard events the thread lets more gather for a moment before it listens
// again, so that one save by another program (a handful of events) wakes it twice or so. Folders
// that go on changing turn after turn (a log written, a build's output) are then heard only
// once a second, which costs what a poll would.
constexpr double kSettleSeconds = 0.05;
constexpr int kBusyTurns = 3;
constexpr double kBusySettleSeconds = 1.0;

struct WatchedFile {
    FileStamp m_stamp;
    int m_refCount = 1;
    bool m_takenIn = false;  // by the thread, into m_folders
};

// The shorter of two timeouts, where a negative one is none.
double Sooner(double timeout, double other)
{
    return timeout < 0.0 ? other : std::min(timeout, other);
}

}  // namespace

struct FileUpdateWatcher::State {
    // Entries are added by any thread under m_lock but removed only by the watcher thread, so
    // the thread may read a file's status outside the lock and then find its entry still there.
    std::map<std::string, WatchedFile, std::less<>> m_files;
    CriticalSection m_lock;  // guards m_files, m_removeQueue and m_changed
    std::function<void()> m_changed;
    std::deque<std::string> m_removeQueue;

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_appInactive{false};
    std::atomic<double> m_pollInterval{1.0};
    std::atomic<bool> m_turnEachIntervalForTesting{false};
    std::atomic<int> m_turns{0};

    // What the thread sleeps on; its wake-up serves the destructor, a new or ended watch and
    // the editor coming to the front.
    FolderEvents m_events;
    WatchedFolders m_folders{m_events};  // the thread's own
    ThreadHandle m_thread;

    WatchedFile* Find(const char* path)
    {
        const auto found = m_files.find(std::string_view(path));
        return found != m_files.end() ? &found->second : nullptr;
    }

    static void ThreadProcedure(void* state) { static_cast<State*>(state)->Run(); }
    void Run();
    void ServeRemoveQueue();
    void TakeInNewFiles();
    void ReadDueFiles();
    void Stop();
};

void FileUpdateWatcher::State::Run()
{
    m_events.Listen();  // without it every folder is polled
    bool resting = false;  // in the background, and read once there already
    int heardInARow = 0;
    double lastPoll = GetHighResTime();
    while (!m_stopRequested) {
        ++m_turns;
        ServeRemoveQueue();
        TakeInNewFiles();
        const bool inactive = m_appInactive;
        if (resting && !inactive) {
            resting = false;
            m_folders.MakeAllDue();  // whatever happened in the background
        }
        bool heard = false;
        if (!resting) {
            heard = m_folders.TakeEvents();
            if (GetHighResTime() - lastPoll >= m_pollInterval) {
                lastPoll = GetHighResTime();
                m_folders.Poll();
            }
            ReadDueFiles();
            resting = inactive;
        }

        const double interval = m_pollInterval;
        double timeout = -1.0;
        if (!resting && m_folders.AnyPolled()) {
            timeout = std::max(0.0, interval - (GetHighResTime() - lastPoll));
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
        const auto found = m_files.find(m_removeQueue.front());
        if (found != m_files.end() && --found->second.m_refCount <= 0) {
            m_folders.Remove(found->first);
            m_files.erase(found);
        }
        m_removeQueue.pop_front();
    }
}

// Folders are followed outside the lock: a network folder can be slow to answer.
void FileUpdateWatcher::State::TakeInNewFiles()
{
    std::vector<std::string> fresh;
    {
        ScopedCriticalSection hold(m_lock, "FileWatcherProc4");
        for (auto& [path, file] : m_files) {
            if (!file.m_takenIn) {
                file.m_takenIn = true;
                fresh.push_back(path);
            }
        }
    }
    for (const std::string& path : fresh) {
        m_folders.Add(path);
    }
}

// The lock is left while a file's status is read, so a slow network file never keeps the main
// thread waiting in GetModTime.
void FileUpdateWatcher::State::ReadDueFiles()
{
    bool anyChanged = false;
    for (const std::string& path : m_folders.TakeDue()) {
        if (m_stopRequested) {
            return;
        }
        const FileStamp stamp = ReadFileStamp(path.c_str());
        ScopedCriticalSection hold(m_lock, "FileWatcherProc2");
        WatchedFile* file = Find(path.c_str());
        if (file != nullptr && stamp.m_known) {
            anyChanged = anyChanged || !file->m_stamp.m_known || stamp.DiffersFrom(file->m_stamp);
            file->m_stamp = stamp;
        }
    }
    std::function<void()> changed;
    if (anyChanged) {
        ScopedCriticalSection hold(m_lock, "FileWatcherProc3");
        changed = m_changed;
    }
    if (changed) {
        changed();
    }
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

void FileUpdateWatcher::SetChangeListener(std::function<void()> changed)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::SetChangeListener");
    m_state->m_changed = std::move(changed);
}

void FileUpdateWatcher::StartWatch(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::StartWatch");
    if (WatchedFile* file = m_state->Find(path)) {
        ++file->m_refCount;
        return;
    }
    m_state->m_files.emplace(path, WatchedFile());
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
    const FileStamp stamp = ReadFileStamp(path);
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
