#pragma once

#include "e2e/program_runner.h"
#include "support/temporary_folder.h"

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

// Rounds of starting the real editor headless and killing it at random moments. Each test has
// a settings folder, a folder of documents and a folder for the markers by which the editor's
// start-up script tells where it is.
class KillRounds
{
public:
    // Each version of the saved document: this many lines, each beginning with the version's
    // letter, about 4 MB in all, so that a save takes long enough to be killed part way.
    static constexpr int kVersionLines = 250;
    static std::string Version(char letter);

    KillRounds();

    // SCRIVLET_KILL_ROUNDS, else `standard`, times `share` (at least 1).
    static int Rounds(int standard, double share = 1.0);

    // Starts the editor on the files; the script does `mode` ("saves" or nothing) once the
    // documents are open. Waits for the script's "started" marker; null when it never came.
    std::unique_ptr<RunningProgram> Start(const std::vector<std::string>& files,
                                          const std::string& mode);
    // Lets a started editor in mode "saves" begin saving.
    void Go();
    // SIGKILL after a random wait of up to `milliseconds`; then waits for the end.
    void KillAfterRandomWait(RunningProgram& editor, double milliseconds);

    std::string DocumentPath(const std::string& name) const { return m_documents + "/" + name; }
    const std::string& SettingsFolder() const { return m_settings; }
    const std::string& DocumentsFolder() const { return m_documents; }

    // The names of the saves' temporary files in the folder.
    static std::set<std::string> TemporaryFilesIn(const std::string& folder);
    static std::set<std::string> NamesIn(const std::string& folder);
    static std::string Read(const std::string& path);
    static void Write(const std::string& path, const std::string& text);

    std::mt19937_64 m_random;

private:
    TemporaryFolder m_folder;
    std::string m_settings;
    std::string m_documents;
    std::string m_markers;
};
