/*
 * Does the queued disk work for recovery files on one worker thread, so that asking for a write
 * does not wait for the disk. Write, Append, Remove and RemoveFolderAfterWork each wrap their
 * request in a job; Run takes jobs from the front one at a time and Do carries them out. The mutex
 * guards the queue, the flags, the failures and the byte count, and is let go while Do touches the
 * disk. A null m_thread marks a store that could not be set up: Queue then drops what it is given.
 */
#include "editor/recovery_store.h"

#include "system/file_helpers.h"
#include "system/private_files.h"
#include "system/safe_file_writer.h"

#include <algorithm>
#include <cstdio>
#include <random>

RecoveryStore::RecoveryStore(const std::string& recoveryFolder)
{
    if (!MakePrivateFolder(recoveryFolder)) {
        return;
    }
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "/%d-%08x", CurrentProcessId(),
                  static_cast<unsigned>(random()));
    m_folder = recoveryFolder + name;
    // A folder of that name already there is another editor's: this one never takes it.
    if (!MakePrivateFolder(m_folder) || !ListPrivateEntries(m_folder, PrivateEntryKind::File).empty()) {
        // With the name cleared and m_thread still null, the destructor returns early, so the
        // other editor's folder is left alone.
        m_folder.clear();
        return;
    }
    m_lock = std::make_unique<FolderLock>(m_folder + "/lock", true);
    if (!m_lock->IsHeld()) {
        RemovePrivateFolder(m_folder);
        m_folder.clear();
        return;
    }
    // Started last: Do reads m_folder without the mutex, so the name must be settled before the
    // thread can run.
    m_thread = StartThread(Work, this);
    if (!m_thread) {
        RemovePrivateFolder(m_folder);
        m_folder.clear();
    }
}

RecoveryStore::~RecoveryStore()
{
    if (!m_thread) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        // Another editor's folder is still removed: its files were restored or refused.
        std::erase_if(m_jobs, [](const Job& job) { return job.kind != Job::Kind::RemoveFolder; });
        m_stopping = true;
    }
    m_wake.notify_one();
    // The job in hand and the folder removals kept above finish before this returns; removing the
    // folder sooner could race with a write into it.
    m_thread->Join();
    RemovePrivateFolder(m_folder);
}

void RecoveryStore::Write(const std::string& name, std::string bytes)
{
    Queue(Job{Job::Kind::Write, name, std::move(bytes), nullptr});
}

void RecoveryStore::Append(const std::string& name, std::string bytes)
{
    Queue(Job{Job::Kind::Append, name, std::move(bytes), nullptr});
}

void RecoveryStore::Remove(const std::string& name)
{
    Queue(Job{Job::Kind::Remove, name, std::string(), nullptr});
}

void RecoveryStore::RemoveFolderAfterWork(std::string folder, std::unique_ptr<FolderLock> lock)
{
    // For this kind of job the name field holds a whole folder path, not a file name.
    Queue(Job{Job::Kind::RemoveFolder, std::move(folder), std::string(), std::move(lock)});
}

std::vector<RecoveryStore::Failure> RecoveryStore::TakeFailures()
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    std::vector<Failure> failures;
    failures.swap(m_failures);
    return failures;
}

void RecoveryStore::WaitUntilIdle()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // A job being done has already left the queue, so an empty queue alone does not mean idle;
    // m_busy covers that gap.
    m_idle.wait(hold, [this] { return !m_thread || (m_jobs.empty() && !m_busy); });
}

long long RecoveryStore::BytesWritten()
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_bytesWritten;
}

void RecoveryStore::Queue(Job job)
{
    if (!m_thread) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RecoveryStore::Work(void* store)
{
    static_cast<RecoveryStore*>(store)->Run();
}

void RecoveryStore::Run()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty(); });
        // Awake with an empty queue means stopping; jobs still queued when the flag is set are
        // done first.
        if (m_jobs.empty()) {
            break;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        hold.unlock();
        Do(job);
        hold.lock();
        m_busy = false;
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
    m_idle.notify_all();
}

void RecoveryStore::Do(Job& job)
{
    const std::string path = m_folder + "/" + job.name;
    std::string error;
    bool written = true;
    switch (job.kind) {
    case Job::Kind::Write: {
        // The writer gives a new file the mode of the one it replaces: made 0600 first.
        written = CreatePrivateFile(path, &error);
        if (written) {
            SafeFileWriter writer(path.c_str());
            written = writer.IsOpen() && writer.Write(job.bytes.data(), job.bytes.size()) &&
                      writer.Commit();
            if (!written) {
                error = writer.ErrorText();
            }
        }
        break;
    }
    case Job::Kind::Append:
        written = AppendToPrivateFile(path, job.bytes, &error);
        break;
    case Job::Kind::Remove:
        // Returns before the bookkeeping below, so a removal is neither counted nor reported.
        RemoveFile(path.c_str());
        return;
    case Job::Kind::RemoveFolder:
        RemovePrivateFolder(job.name);
        // Let go last, so that nobody can lock the folder while it is half removed.
        job.lock.reset();
        return;
    }
    const std::lock_guard<std::mutex> hold(m_mutex);
    if (written) {
        m_bytesWritten += static_cast<long long>(job.bytes.size());
    } else {
        m_failures.push_back(Failure{job.name, error.empty() ? "unknown reason" : error});
    }
}
