#pragma once

#include "platform/file_chooser.h"
#include "system/threads.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Runs one file chooser on a thread of its own so that the main loop keeps drawing. The thread
// only runs the chooser and hands the chosen paths to `deliver`, which must do no more than
// queue them under a lock. Destroying the runner closes a chooser still open and waits for
// the thread.
class FileDialogRunner
{
public:
    using Deliver = std::function<void(std::vector<std::string> paths)>;

    FileDialogRunner(std::string program, FileChooser::Mode mode, std::string start,
                     Deliver deliver);
    ~FileDialogRunner();
    FileDialogRunner(const FileDialogRunner&) = delete;
    FileDialogRunner& operator=(const FileDialogRunner&) = delete;

    // False when no thread could be started.
    bool Start();
    bool IsFinished() const { return m_finished.load(); }

private:
    static void ThreadProc(void* argument);

    FileChooser m_chooser;
    FileChooser::Mode m_mode;
    std::string m_start;
    Deliver m_deliver;
    std::atomic<bool> m_finished{false};
    ThreadHandle m_thread;
};
