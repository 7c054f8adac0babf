// The files that later starts of the program hand over to the running one.

#include "platform/window_manager.h"

#include "lib/main_loop_link.h"
#include "system/single_instance.h"

#include <memory>
#include <string>
#include <utility>

bool WindowManager::ListenForHandOvers(const std::string& socketPath)
{
    auto listener = std::make_unique<HandOverListener>();
    if (!listener->Listen(socketPath)) {
        return false;
    }
    m_handOverListener = std::move(listener);
    return true;
}

void WindowManager::TakeHandOvers()
{
    if (!m_handOverListener) {
        return;
    }
    for (const std::string& path : m_handOverListener->TakeRequests()) {
        RequestFrames();
        BringToFront();
        if (m_fileOpenHandler) {
            m_fileOpenHandler->OpenFileRequest(path.c_str());
        }
    }
}
