// The files that later starts of the program hand over to the running one.

#include "platform/window_manager.h"

#include "lib/main_loop_link.h"
#include "system/readable_watch.h"
#include "system/single_instance.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

bool WindowManager::ListenForHandOvers(const std::string& socketPath)
{
    auto listener = std::make_unique<HandOverListener>();
    if (!listener->Listen(socketPath)) {
        return false;
    }
    AdoptHandOverListener(std::move(listener));
    return true;
}

void WindowManager::AdoptHandOverListener(std::unique_ptr<HandOverListener> listener)
{
    m_handOverListener = std::move(listener);
    // The idle loop sleeps in the window's event wait; an event of no meaning ends that sleep
    // as soon as a start knocks, instead of at the next idle frame.
    m_handOverWatch = std::make_unique<ReadableWatch>([this] {
        m_handOversReadable = true;
        WakeFromAnyThread();
    });
    WatchHandOvers();
}

void WindowManager::WatchHandOvers()
{
    if (m_handOverWatch && m_handOverListener) {
        m_handOverWatch->Watch(m_handOverListener->WaitableFds());
    }
}

void WindowManager::TakeHandOvers()
{
    if (!m_handOverListener) {
        return;
    }
    // The sockets are read once the watch has seen one readable, and on every pass while a
    // start's message is still coming in, so that one too slow is closed at its deadline.
    const bool due = !m_handOverWatch || m_handOversReadable.exchange(false) ||
                     m_handOverListener->HasMessagesComingIn();
    if (!due) {
        ReleaseClosedWaiters();
        return;
    }
    for (const HandOverListener::Request& request : m_handOverListener->TakeRequestsWithWaiters()) {
        RequestFrames();
        BringToFront();
        if (request.waiter == 0) {
            if (m_fileOpenHandler) {
                m_fileOpenHandler->OpenFileRequest(request.path.c_str());
            }
            continue;
        }
        const int document =
            m_fileOpenHandler ? m_fileOpenHandler->OpenFileToWaitFor(request.path.c_str()) : -1;
        m_handOverWaiters.push_back({request.waiter, document});
    }
    WatchHandOvers();
    ReleaseClosedWaiters();
}

void WindowManager::ReleaseClosedWaiters()
{
    // A document that could not be opened releases its waiter at once.
    std::erase_if(m_handOverWaiters, [this](const HandOverWaiter& waiting) {
        if (m_fileOpenHandler && m_fileOpenHandler->IsDocumentOpen(waiting.document)) {
            return false;
        }
        m_handOverListener->ReleaseWaiter(waiting.waiter);
        return true;
    });
}
