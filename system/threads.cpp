/*
 * Thin wrappers over the standard recursive mutex and thread, whose scoped objects leave the lock
 * or join the thread when destroyed.
 */
#include "system/threads.h"

#include <system_error>

void CriticalSection::Enter(const char* holderTag)
{
    m_mutex.lock();
    m_holder = holderTag;
}

void CriticalSection::Leave()
{
    // Cleared before unlocking, since afterwards another thread may have entered and stored its
    // own tag.
    m_holder = nullptr;
    m_mutex.unlock();
}

ScopedCriticalSection::ScopedCriticalSection(CriticalSection& lock, const char* holderTag)
    : m_lock(lock)
{
    m_lock.Enter(holderTag);
}

ScopedCriticalSection::~ScopedCriticalSection()
{
    m_lock.Leave();
}

Thread::Thread(ThreadProcedure procedure, void* argument) : m_thread(procedure, argument) {}

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable would terminate the whole program.
    Join();
}

void Thread::Join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void Thread::Detach()
{
    if (m_thread.joinable()) {
        m_thread.detach();
    }
}

ThreadHandle StartThread(ThreadProcedure procedure, void* argument)
{
    try {
        return std::make_unique<Thread>(procedure, argument);
    } catch (const std::system_error&) {
        return nullptr;
    }
}

bool ResumeSuspendedThread(const Thread* thread)
{
    return thread != nullptr;
}
