/*
 * Runs a file chooser on a second thread: Start launches ThreadProc, which blocks in the chooser,
 * delivers chosen paths and raises the finished flag that the owner polls.
 */
#include "editor/file_dialog_runner.h"

#include <utility>

FileDialogRunner::FileDialogRunner(std::string program, FileChooser::Mode mode,
                                   std::string start, Deliver deliver)
    : m_chooser(std::move(program)),
      m_mode(mode),
      m_start(std::move(start)),
      m_deliver(std::move(deliver))
{
}

FileDialogRunner::~FileDialogRunner()
{
    // The thread uses this object's members, so the chooser is cancelled first, letting the wait
    // end.
    m_chooser.Cancel();
    m_thread.reset();
}

bool FileDialogRunner::Start()
{
    m_thread = StartThread(ThreadProc, this);
    return m_thread != nullptr;
}

void FileDialogRunner::ThreadProc(void* argument)
{
    auto* runner = static_cast<FileDialogRunner*>(argument);
    std::vector<std::string> paths = runner->m_chooser.Run(runner->m_mode, runner->m_start);
    if (!paths.empty()) {
        runner->m_deliver(std::move(paths));
    }
    // Set last, so whoever sees it finds the paths delivered.
    runner->m_finished = true;
}
