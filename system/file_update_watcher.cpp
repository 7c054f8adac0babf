#include "system/file_update_watcher.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "system/threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

FileUpdateWatcher g_fileUpdateWatcher;

namespace {

struct WatchedFile {
    // Read by the watcher thread outside the lock, so it never changes.
    const std::string m_path;
    FileStamp m_stamp;
    int m_refCount = 1;
};

}  // namespace

struct FileUpdateWatcher::State {
    // Entries are appended by any thread under m_lock but removed only by the watcher thread, so
    // the thread may read an entry's status outside the lock without it disappearing.
    std::vector<std::unique_ptr<WatchedFile>> m_files;
    CriticalSection m_lock;  // guards m_files and m_removeQueue
    std::deque<std::string> m_removeQueue;

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_appInactive{false};
    std::atomic<double> m_pollInterval{1.0};
    std::atomic<int> m_turns{0};

    // Lets the destructor, a queued removal or the editor coming to the front cut the
    // thread's sleep short.
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
    bool m_nudged = false;  // guarded by m_sleepMutex

    ThreadHandle m_thread;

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
    void Poll();
    void ServeRemoveQueue();
    void Sleep(double seconds);
    void Nudge();
    void Stop();
};

void FileUpdateWatcher::State::Run()
{
    bool polledWhileInactive = false;
    while (!m_stopRequested) {
        const double lastPollTime = GetHighResTime();
        ++m_turns;
        if (!polledWhileInactive) {
            polledWhileInactive = m_appInactive;
            Poll();
        } else if (!m_appInactive) {
            polledWhileInactive = false;
        }

        while (!m_stopRequested) {
            ServeRemoveQueue();
            const double sincePoll = GetHighResTime() - lastPollTime;
            if (sincePoll > m_pollInterval) {
                break;
            }
            if (!m_appInactive && polledWhileInactive) {
                polledWhileInactive = false;
                break;
            }
            // Until the next poll is due, unless something needs the thread sooner.
            Sleep(m_pollInterval - sincePoll + m_pollInterval / 100.0);
        }
    }
}

// The lock is left while a file's status is read, so a slow network file never keeps the main
// thread waiting in GetModTime.
void FileUpdateWatcher::State::Poll()
{
    m_lock.Enter("FileWatcherProc1");
    for (size_t index = 0; index < m_files.size(); ++index) {
        WatchedFile* file = m_files[index].get();
        m_lock.Leave();
        if (m_stopRequested) {
            return;
        }
        const FileStamp stamp = ReadFileStamp(file->m_path.c_str());
        m_lock.Enter("FileWatcherProc2");
        if (stamp.m_known) {
            file->m_stamp = stamp;
        }
    }
    m_lock.Leave();
}

void FileUpdateWatcher::State::ServeRemoveQueue()
{
    ScopedCriticalSection hold(m_lock, "FileWatcherProc3");
    while (!m_removeQueue.empty()) {
        const std::string& path = m_removeQueue.front();
        for (auto it = m_files.begin(); it != m_files.end(); ++it) {
            if ((*it)->m_path == path) {
                if (--(*it)->m_refCount <= 0) {
                    m_files.erase(it);
                }
                break;
            }
        }
        m_removeQueue.pop_front();
    }
}

// An idle watcher wakes once per poll instead of every few milliseconds.
void FileUpdateWatcher::State::Sleep(double seconds)
{
    std::unique_lock<std::mutex> hold(m_sleepMutex);
    m_wake.wait_for(hold, std::chrono::duration<double>(seconds),
                    [this] { return m_stopRequested.load() || m_nudged; });
    m_nudged = false;
}

void FileUpdateWatcher::State::Nudge()
{
    {
        std::lock_guard<std::mutex> hold(m_sleepMutex);
        m_nudged = true;
    }
    m_wake.notify_all();
}

void FileUpdateWatcher::State::Stop()
{
    {
        // Set under the sleep mutex, so the thread cannot miss the wake-up between testing the
        // flag and starting to wait.
        std::lock_guard<std::mutex> hold(m_sleepMutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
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
    m_state->m_files.push_back(std::make_unique<WatchedFile>(WatchedFile{path, FileStamp(), 1}));
}

bool FileUpdateWatcher::EndWatch(const char* path)
{
    ScopedCriticalSection hold(m_state->m_lock, "FileUpdateWatcher::EndWatch");
    if (m_state->Find(path) == nullptr) {
        return false;
    }
    m_state->m_removeQueue.emplace_back(path);
    m_state->Nudge();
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
        m_state->Nudge();
    }
}

void FileUpdateWatcher::SetPollIntervalForTesting(double seconds)
{
    m_state->m_pollInterval = seconds;
}

int FileUpdateWatcher::GetTurnCountForTesting() const
{
    return m_state->m_turns;
}
