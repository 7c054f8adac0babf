#pragma once

#include "system/threads.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// Lets the user stop a script stuck in a loop without losing the editor: once a call into
// Python has run for a second, the key test runs ten times a second on the main thread,
// between two Python instructions, and when it finds the key held the script gets a
// KeyboardInterrupt. A thread keeps the time; it sleeps while no script runs.
class ScriptInterruptWatch
{
public:
    // `isKeyHeld` reads the keyboard now; it runs on the main thread.
    explicit ScriptInterruptWatch(std::function<bool()> isKeyHeld);
    ~ScriptInterruptWatch();
    ScriptInterruptWatch(const ScriptInterruptWatch&) = delete;
    ScriptInterruptWatch& operator=(const ScriptInterruptWatch&) = delete;

    // Brackets a call into Python from the editor; calls nest, and the outermost one counts.
    void Entered();
    void Left();

private:
    void Watch();
    void AskForKeyCheck();
    // Runs on the main thread inside Python; -1 with KeyboardInterrupt set to interrupt.
    static int CheckKey(void*);

    std::function<bool()> m_isKeyHeld;
    int m_depth = 0;  // main thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    bool m_stopping = false;
    unsigned m_call = 0;  // counts outermost calls, so that a wait never spans two of them
    std::atomic<bool> m_checkQueued{false};
    ThreadHandle m_thread;  // null when the system would not start one: no script is stopped
};

// Brackets one call into Python for the watch, when there is one.
class WatchedScriptCall
{
public:
    explicit WatchedScriptCall(ScriptInterruptWatch* watch)
        : m_watch(watch)
    {
        if (m_watch) {
            m_watch->Entered();
        }
    }
    ~WatchedScriptCall()
    {
        if (m_watch) {
            m_watch->Left();
        }
    }
    WatchedScriptCall(const WatchedScriptCall&) = delete;
    WatchedScriptCall& operator=(const WatchedScriptCall&) = delete;

private:
    ScriptInterruptWatch* m_watch;
};
