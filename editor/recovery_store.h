#pragma once

#include "system/folder_lock.h"
#include "system/threads.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// This editor's folder of recovery files, "<process id>-<random>" under the recovery folder,
// locked for as long as the editor runs, and the one worker thread that does all its disk work
// in the order it was asked for. The main thread only queues the work, so no frame waits for
// the disk. Going, it drops the work not yet begun and removes the folder.
class RecoveryStore
{
public:
    explicit RecoveryStore(const std::string& recoveryFolder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // False when the folder, its lock or the thread could not be made: nothing is kept then.
    bool IsWorking() const { return m_thread != nullptr; }
    const std::string& Folder() const { return m_folder; }

    // The file in this editor's folder becomes `bytes` whole (through the safe writer).
    void Write(const std::string& name, std::string bytes);
    // `bytes` go on at the file's end and are flushed to the disk.
    void Append(const std::string& name, std::string bytes);
    void Remove(const std::string& name);
    // Removes another editor's folder once the work queued before is done, and only then lets
    // its lock go.
    void RemoveFolderAfterWork(std::string folder, std::unique_ptr<FolderLock> lock);

    struct Failure {
        std::string name;
        std::string reason;
    };
    // The files whose writing failed since the last call.
    std::vector<Failure> TakeFailures();
    // Blocks until the work queued so far is done.
    void WaitUntilIdle();
    // The bytes handed to the disk so far.
    long long BytesWritten();

private:
    struct Job {
        enum class Kind { Write, Append, Remove, RemoveFolder };
        Kind kind;
        std::string name;
        std::string bytes;
        std::unique_ptr<FolderLock> lock;
    };

    static void Work(void* store);
    void Queue(Job job);
    void Run();
    void Do(Job& job);

    std::string m_folder;
    std::unique_ptr<FolderLock> m_lock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::vector<Failure> m_failures;
    long long m_bytesWritten = 0;
    ThreadHandle m_thread;
};
