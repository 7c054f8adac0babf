#include "script/script_interrupt.h"

#include "script/python_api.h"

#include <chrono>
#include <utility>

namespace {

constexpr auto kPatience = std::chrono::seconds(1);
constexpr auto kCheckInterval = std::chrono::milliseconds(100);

// The watch the queued key tests belong to: a test queued by a watch that has gone since finds
// none and does nothing.
std::atomic<ScriptInterruptWatch*> g_watch{nullptr};

}  // namespace

ScriptInterruptWatch::ScriptInterruptWatch(std::function<bool()> isKeyHeld)
    : m_isKeyHeld(std::move(isKeyHeld))
{
    g_watch = this;
    m_thread = StartThread(
        [](void* watch) { static_cast<ScriptInterruptWatch*>(watch)->Watch(); }, this);
}

ScriptInterruptWatch::~ScriptInterruptWatch()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread) {
        m_thread->Join();
    }
    g_watch = nullptr;
}

void ScriptInterruptWatch::Entered()
{
    if (m_depth++ > 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = true;
        ++m_call;
    }
    m_wake.notify_all();
}

void ScriptInterruptWatch::Left()
{
    if (--m_depth > 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_all();
}

void ScriptInterruptWatch::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait(lock, [this] { return m_running || m_stopping; });
        const unsigned call = m_call;
        const auto leftOrStopping = [this, call] {
            return !m_running || m_call != call || m_stopping;
        };
        if (m_wake.wait_for(lock, kPatience, leftOrStopping)) {
            continue;
        }
        while (!m_wake.wait_for(lock, kCheckInterval, leftOrStopping)) {
            // Not under the mutex: the main thread may hold the interpreter's lock while it
            // waits for the mutex to leave a call.
            lock.unlock();
            AskForKeyCheck();
            lock.lock();
        }
    }
}

void ScriptInterruptWatch::AskForKeyCheck()
{
    // Queued calls run on the main thread between two instructions of the script; one at a
    // time is enough.
    if (!m_checkQueued.exchange(true)) {
        Py_AddPendingCall(CheckKey, nullptr);
    }
    // The main thread sees a call queued from another thread only when it looks at its
    // pending work again, which it does on taking the interpreter's lock back.
    const PyGILState_STATE state = PyGILState_Ensure();
    PyGILState_Release(state);
}

int ScriptInterruptWatch::CheckKey(void*)
{
    ScriptInterruptWatch* const watch = g_watch;
    if (!watch) {
        return 0;
    }
    watch->m_checkQueued = false;
    if (watch->m_depth == 0 || !watch->m_isKeyHeld()) {
        return 0;
    }
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    return -1;
}
