/*
 * Calls a callback from a background thread when one of a set of descriptors becomes readable.
 * Watch works as a single shot: it stores the set and wakes the thread, which polls a copy and
 * disarms before calling back, so a further callback needs another Watch. An eventfd polled beside
 * the set ends the wait when the set changes or the object is destroyed.
 */
#include "system/readable_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct ReadableWatch::State {
    std::function<void()> readable;
    std::mutex mutex;
    std::condition_variable armedOrStopping;
    std::vector<int> fds;      // guarded by mutex
    bool armed = false;        // guarded by mutex
    bool stopping = false;     // guarded by mutex
    int interrupt = -1;        // an eventfd that cuts a poll short when the set changes
    std::thread thread;

    void Run();
    void Interrupt() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(interrupt, &one, sizeof one);
    }
};

void ReadableWatch::State::Run()
{
    for (;;) {
        std::vector<pollfd> polled;
        {
            std::unique_lock<std::mutex> hold(mutex);
            armedOrStopping.wait(hold, [this] { return armed || stopping; });
            if (stopping) {
                return;
            }
            // The eventfd takes slot 0, so the watched descriptors start at index 1: for {7, 9}
            // the array is interrupt, 7, 9.
            polled.push_back({interrupt, POLLIN, 0});
            for (const int fd : fds) {
                polled.push_back({fd, POLLIN, 0});
            }
        }
        if (poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        if (polled[0].revents != 0) {
            std::uint64_t count = 0;
            // One read sets the counter back to zero, however many interrupts were added; left
            // unread, it would end every later poll at once.
            [[maybe_unused]] const ssize_t read_ = read(interrupt, &count, sizeof count);
            continue;  // a new set, or the end
        }
        bool fired = false;
        for (size_t i = 1; i < polled.size(); ++i) {
            fired = fired || (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        }
        if (!fired) {
            continue;
        }
        {
            std::lock_guard<std::mutex> hold(mutex);
            armed = false;
        }
        // Called without the mutex and after disarming, so that the callback can call Watch itself
        // and stay armed.
        readable();
    }
}

ReadableWatch::ReadableWatch(std::function<void()> readable)
    : m_state(std::make_unique<State>())
{
    m_state->readable = std::move(readable);
    m_state->interrupt = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->interrupt >= 0) {
        m_state->thread = std::thread([state = m_state.get()] { state->Run(); });
    }
}

ReadableWatch::~ReadableWatch()
{
    {
        std::lock_guard<std::mutex> hold(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->armedOrStopping.notify_all();
    if (m_state->thread.joinable()) {
        // The thread may be asleep in the condition variable or in poll, so it needs both
        // wake-ups. The eventfd is closed only after the join, as the thread uses it until then.
        m_state->Interrupt();
        m_state->thread.join();
    }
    if (m_state->interrupt >= 0) {
        close(m_state->interrupt);
    }
}

void ReadableWatch::Watch(const std::vector<int>& fds)
{
    {
        std::lock_guard<std::mutex> hold(m_state->mutex);
        if (m_state->armed && m_state->fds == fds) {
            return;
        }
        m_state->fds = fds;
        m_state->armed = true;
    }
    m_state->armedOrStopping.notify_all();
    if (m_state->interrupt >= 0) {
        m_state->Interrupt();
    }
}
