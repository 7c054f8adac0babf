/*
 * Runs the editor with a private settings folder, holds it at a marker until a test lets it go,
 * and kills it after a random wait. The constructor writes the start-up script once, and each
 * Start passes it the mode, line count and marker folder through the environment. The two
 * processes signal through files: the script renames its marker to "started", which Start waits
 * for, and in mode "saves" polls for "go", which Go writes. A saving round therefore runs Start,
 * Go, KillAfterRandomWait, and the static helpers then show what the kill left.
 */
#include "kills/kill_rounds.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Runs once the documents are open. In mode "saves" it changes the first byte of every line
// (each line begins with its version's letter) to the other version's, says it has started,
// waits for the word to go and then saves that version and this one in turn until killed.
const char* const kStartupScript = R"(import editor
import os
import time

def _doc(command, argument=None):
    if argument is None:
        return editor.send_command('CurrentDoc', command)
    return editor.send_command('CurrentDoc', command, argument)

# Gives every line the version's letter: ~250 small edits, far quicker than replacing 4 MB.
def _become(letter):
    for line in range(1, int(os.environ['KILL_ROUNDS_LINES']) + 1):
        _doc('GotoLine', str(line))
        _doc('CursorHome')
        _doc('CursorRight', 'select=true')
        _doc('Replace', letter)

_markers = os.environ.get('KILL_ROUNDS_MARKERS')
if _markers:
    _saves = os.environ.get('KILL_ROUNDS_MODE') == 'saves'
    if _saves:
        _doc('GotoLine', '1')
        _letters = ['B', 'A'] if _doc('GetLine')[:1] == 'A' else ['A', 'B']
        _become(_letters[0])
    open(os.path.join(_markers, 'starting'), 'w').close()
    os.rename(os.path.join(_markers, 'starting'), os.path.join(_markers, 'started'))
    if _saves:
        while not os.path.exists(os.path.join(_markers, 'go')):
            time.sleep(0.0005)
        _next = 1
        while True:
            _doc('Save')
            _become(_letters[_next])
            _next = 1 - _next
)";

// Matches a dot, at least one character, ".scrivlet-" and six more characters. In
// ".doc.txt.scrivlet-Ab12Cd", 24 long, the marker is looked for at 24 - 6 - 10 = 8. The size is
// tested first so that this subtraction cannot wrap below zero.
bool IsTemporaryName(const std::string& name)
{
    const std::string marker = ".scrivlet-";
    return name.size() > 1 + marker.size() + 6 && name[0] == '.' &&
           name.compare(name.size() - 6 - marker.size(), marker.size(), marker) == 0;
}

}  // namespace

KillRounds::KillRounds()
    : m_settings(m_folder.Path() + "/Scrivlet"),
      m_documents(m_folder.Path() + "/documents"),
      m_markers(m_folder.Path() + "/markers")
{
    for (const std::string& folder : {m_settings, m_documents, m_markers}) {
        mkdir(folder.c_str(), 0700);
    }
    Write(m_settings + "/user_startup.py", kStartupScript);
    // Each start opens what it is given and nothing of the start before.
    Write(m_settings + "/local_settings.txt", "LoadPreviousFilesOnStartup = 0\n");

    unsigned long long seed = std::random_device()();
    if (const char* given = getenv("SCRIVLET_KILL_SEED")) {
        seed = std::strtoull(given, nullptr, 10);
    }
    std::printf("random kill moments from SCRIVLET_KILL_SEED=%llu\n", seed);
    std::fflush(stdout);
    m_random.seed(seed);
}

std::string KillRounds::Version(char letter)
{
    std::string text;
    for (int number = 1; number <= kVersionLines; ++number) {
        std::string line = std::string(1, letter) + " version, line " + std::to_string(number);
        while (line.size() < 16000) {
            line += " the quick brown fox jumps over the lazy dog";
        }
        // The cut makes a version 250 * 16001 = 4000250 bytes, and two versions differ only in the
        // first byte of each line, which is all the script replaces.
        line.resize(16000);
        text += line + "\n";
    }
    return text;
}

int KillRounds::Rounds(int standard, double share)
{
    int rounds = standard;
    if (const char* given = getenv("SCRIVLET_KILL_ROUNDS")) {
        rounds = std::atoi(given);
    }
    // The share applies to a number from the environment too: 10 rounds at 0.25 make 2. Text that
    // is no number counts as 0 and so gives 1.
    return std::max(1, static_cast<int>(rounds * share));
}

std::unique_ptr<RunningProgram> KillRounds::Start(const std::vector<std::string>& files,
                                                  const std::string& mode)
{
    // Markers outlive a killed editor: an old "started" would end the wait below at once, and an
    // old "go" would let the saves begin before Go is called.
    for (const char* marker : {"/started", "/go"}) {
        unlink((m_markers + marker).c_str());
    }
    std::vector<std::string> arguments{SCRIVLET_BINARY};
    arguments.insert(arguments.end(), files.begin(), files.end());
    auto editor = std::make_unique<RunningProgram>(
        arguments, std::map<std::string, std::string>{{"SDL_VIDEODRIVER", "offscreen"},
                                                      {"APPDATA", m_folder.Path()},
                                                      {"KILL_ROUNDS_MARKERS", m_markers},
                                                      {"KILL_ROUNDS_MODE", mode},
                                                      {"KILL_ROUNDS_LINES", std::to_string(kVersionLines)}});
    const std::string started = m_markers + "/started";
    // An editor that exits also ends the wait, so the marker is looked at once more to tell the
    // two cases apart.
    if (!WaitUntil([&] { return access(started.c_str(), F_OK) == 0 || !editor->IsRunning(); }) ||
        access(started.c_str(), F_OK) != 0) {
        ADD_FAILURE() << "the editor's start-up script never started; standard error:\n"
                      << (editor->WaitForExit(0.1), editor->StandardError());
        return nullptr;
    }
    return editor;
}

void KillRounds::Go()
{
    Write(m_markers + "/go", "");
}

void KillRounds::KillAfterRandomWait(RunningProgram& editor, double milliseconds)
{
    std::uniform_real_distribution<double> wait(0.0, milliseconds);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait(m_random)));
    // SIGKILL cannot be caught, so the editor gets no chance to tidy up. Waiting for its end keeps
    // the test from reading files that it is still writing.
    editor.Signal(SIGKILL);
    EXPECT_TRUE(editor.WaitForExit(kPatience));
}

std::set<std::string> KillRounds::NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::set<std::string> KillRounds::TemporaryFilesIn(const std::string& folder)
{
    std::set<std::string> temporary;
    for (const std::string& name : NamesIn(folder)) {
        if (IsTemporaryName(name)) {
            temporary.insert(name);
        }
    }
    return temporary;
}

std::string KillRounds::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void KillRounds::Write(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text has left its buffer
    // before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}
