#pragma once

#include <memory>
#include <mutex>
#include <thread>

// A lock that records who holds it. The same thread may enter again while it holds the lock,
// and must leave as often as it entered.
class CriticalSection
{
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Blocks until the lock is free; the tag names the holder for someone reading a hang in a
    // debugger, and must outlive the holding.
    void Enter(const char* holderTag);
    void Leave();

    // Meaningful only to the thread that holds the lock.
    const char* Holder() const { return m_holder; }

private:
    std::recursive_mutex m_mutex;
    const char* m_holder = nullptr;
};

// Holds a CriticalSection for the lifetime of the object.
class ScopedCriticalSection
{
public:
    ScopedCriticalSection(CriticalSection& lock, const char* holderTag);
    ~ScopedCriticalSection();
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& m_lock;
};

using ThreadProcedure = void (*)(void* argument);

// A running thread. Dropping the handle waits for the thread unless it was joined or detached.
class Thread
{
public:
    // Throws std::system_error when the system refuses; StartThread turns that into null.
    Thread(ThreadProcedure procedure, void* argument);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits for the procedure to return. Does nothing after Join or Detach.
    void Join();
    // Lets the thread run on by itself; whatever it uses must outlive it.
    void Detach();

private:
    std::thread m_thread;
};

using ThreadHandle = std::unique_ptr<Thread>;

// A new thread with the default stack, running procedure(argument) at once. Null when the system
// refused to create it.
ThreadHandle StartThread(ThreadProcedure procedure, void* argument);

// Threads here never start suspended, so there is nothing to resume: true for any valid handle.
bool ResumeSuspendedThread(const Thread* thread);
