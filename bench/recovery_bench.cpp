// What keeping the unsaved text costs on a big file, with the editor's own journal and store:
//   scrivlet_recovery_bench FILE
// One line of the loaded file is changed by typing; frames then run as the main loop runs
// them until the change is on disk. Printed: the bytes written, the longest main-thread time
// the recovery took in one frame (the keystrokes' share and the frames' share), and the time
// from the last keystroke to the file on disk. Then the same for a snapshot of the whole text,
// which a change of the file on disk or an outgrown journal calls for.

#include "bench/bench_document.h"
#include "document/document.h"
#include "editor/recovery_journal.h"
#include "editor/recovery_store.h"
#include "lib/hi_res_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    long long bytes = 0;
    double longestKeystroke = 0.0;
    double longestFrame = 0.0;
    int frames = 0;
    double toDisk = 0.0;
};

// Frames of 16 ms until the journal has handed everything to the store and the store is done.
Figures RunFrames(RecoveryJournal& journal, RecoveryStore& store, double lastKeystroke)
{
    Figures figures;
    for (;;) {
        const double start = Now();
        journal.Advance(GetHighResTime(), false);
        figures.longestFrame = std::max(figures.longestFrame, Now() - start);
        ++figures.frames;
        if (!journal.HasUnwrittenChanges()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    store.WaitUntilIdle();
    figures.toDisk = Now() - lastKeystroke;
    figures.bytes = store.BytesWritten();
    return figures;
}

void Print(const char* what, const Figures& figures)
{
    printf("%s\n  bytes written: %lld\n", what, figures.bytes);
    if (figures.longestKeystroke > 0.0) {
        printf("  longest keystroke, the document's edit with its journal: %.3f ms\n",
               figures.longestKeystroke * 1000.0);
    }
    printf("  longest main-thread time of the recovery in a frame: %.3f ms (%d frames)\n"
           "  last change to the file on disk: %.3f s\n",
           figures.longestFrame * 1000.0, figures.frames, figures.toDisk);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: scrivlet_recovery_bench FILE\n");
        return 1;
    }
    Document document;
    if (!LoadWhole(document, argv[1])) {
        fprintf(stderr, "recovery_bench: cannot load %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("recovery_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    {
        RecoveryStore store((home / "recovery").string());
        if (!store.IsWorking()) {
            fprintf(stderr, "recovery_bench: no recovery folder\n");
            return 1;
        }
        printf("%s: %lld bytes, %d lines\n", argv[1], document.GetSizeOnDisk(),
               document.GetNumLines());
        document.m_journal = std::make_unique<RecoveryJournal>(document, store, "1.journal");
        auto* journal = static_cast<RecoveryJournal*>(document.m_journal.get());
        journal->Advance(GetHighResTime(), false);

        // A word typed into a line half-way down and one character taken back, a frame apart.
        Figures line;
        const int y = document.GetNumLines() / 2;
        const char* word = "changed ";
        double lastKeystroke = 0.0;
        for (int i = 0; word[i] != '\0'; ++i) {
            const double start = Now();
            document.Insert(i, y, word[i]);
            lastKeystroke = Now();
            line.longestKeystroke = std::max(line.longestKeystroke, lastKeystroke - start);
            journal->Advance(GetHighResTime(), false);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        Figures written = RunFrames(*journal, store, lastKeystroke);
        written.longestKeystroke = line.longestKeystroke;
        Print("one line changed", written);

        const long long before = store.BytesWritten();
        document.m_journal = std::make_unique<RecoveryJournal>(document, store, "2.journal", true);
        journal = static_cast<RecoveryJournal*>(document.m_journal.get());
        Figures snapshot = RunFrames(*journal, store, Now());
        snapshot.bytes -= before;
        Print("snapshot of the whole text", snapshot);
        document.m_journal.reset();
    }
    std::filesystem::remove_all(home);
    return 0;
}
