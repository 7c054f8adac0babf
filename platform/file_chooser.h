#pragma once

#include <atomic>
#include <string>
#include <vector>

// The desktop's file chooser, run as a separate program (zenity or kdialog) with an argument
// vector, never through a shell, so a path is only ever a file name to it. Run blocks, so it
// belongs on a thread of its own; Cancel, from any thread, ends a chooser still open.
class FileChooser
{
public:
    enum class Mode { Open, Save, Folder };

    // The installed chooser's program name, or empty when there is none.
    static std::string FindInstalled();

    explicit FileChooser(std::string program) : m_program(std::move(program)) {}

    // Open: every file the user picked (several allowed), starting in `start` (a folder, may be
    // empty). Save: the one path, starting from `start` as the suggested name. Folder: the one
    // folder picked, starting in `start`. Empty when the user cancelled or the chooser could
    // not run.
    std::vector<std::string> Run(Mode mode, const std::string& start);
    void Cancel();

    // The argument vector for a mode, for tests and for Run.
    std::vector<std::string> Arguments(Mode mode, const std::string& start) const;
    // The paths in what the chooser printed, read so that a name holding a line break (or any
    // byte but NUL) stays one path: Save and Folder answer one path, all of the text before
    // the final line break; Open's paths are split where no name can hold the separator.
    // Anything that is not an absolute path is left out.
    std::vector<std::string> ReadAnswer(Mode mode, const std::string& output) const;

private:
    std::string m_program;
    std::atomic<int> m_pid{-1};
    std::atomic<bool> m_cancelled{false};
};
