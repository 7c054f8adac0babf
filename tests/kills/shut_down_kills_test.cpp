// The editor is asked to end (SIGTERM) and killed (SIGKILL) a random moment later, while it
// writes its settings and state: every state file is its old content or its new, whole, and
// the next start leaves no temporary file behind.

#include "kills/kill_rounds.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

const char* const kStateFiles[] = {"local_settings.txt", "widget_history.txt", "bookmarks.txt",
                                   "breakpoints.txt",    "recent_files.txt",   "opened_files.prj"};

using StateFiles = std::map<std::string, std::string>;

using Clock = std::chrono::steady_clock;

// Watches a folder for files made in it and renamed into it.
class FolderWatch
{
public:
    explicit FolderWatch(const std::string& folder)
        : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits up to `milliseconds` for events; whether one came. Each one's time is kept.
    bool Wait(int milliseconds)
    {
        pollfd request{m_fd, POLLIN, 0};
        if (poll(&request, 1, milliseconds) <= 0) {
            return false;
        }
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = read(m_fd, buffer, sizeof(buffer));
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_CREATE) != 0 && m_firstCreated == Clock::time_point()) {
                m_firstCreated = Clock::now();
            }
            if ((event->mask & IN_MOVED_TO) != 0) {
                m_lastMoved = Clock::now();
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return got > 0;
    }

    Clock::time_point m_firstCreated{};
    Clock::time_point m_lastMoved{};

private:
    int m_fd;
};

class ShutDownKills : public testing::Test
{
protected:
    StateFiles ReadStateFiles() const
    {
        StateFiles files;
        for (const char* name : kStateFiles) {
            files[name] = KillRounds::Read(m_rounds.SettingsFolder() + "/" + name);
        }
        return files;
    }

    // Round n opens one of two files, so that consecutive shut-downs write different lists.
    std::string FileOfRound(int round) const
    {
        return m_rounds.DocumentPath(round % 2 == 0 ? "even.txt" : "odd.txt");
    }

    // A start whose shut-down is allowed to finish: how long its writes took, from the first
    // file made to the last renamed, in ms.
    double CleanRound(int round)
    {
        std::unique_ptr<RunningProgram> editor = m_rounds.Start({FileOfRound(round)}, "");
        if (!editor) {
            return 0;
        }
        FolderWatch watch(m_rounds.SettingsFolder());
        editor->Signal(SIGTERM);
        while (editor->IsRunning()) {
            watch.Wait(10);
        }
        watch.Wait(0);
        const Clock::time_point firstCreated = watch.m_firstCreated;
        EXPECT_TRUE(editor->WaitForExit(kPatience));
        EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
        EXPECT_NE(firstCreated, Clock::time_point()) << "the shut-down wrote nothing";
        return std::chrono::duration<double, std::milli>(watch.m_lastMoved - firstCreated).count();
    }

    KillRounds m_rounds;
};

}  // namespace

TEST_F(ShutDownKills, EveryStateFileIsItsOldOrItsNewContentWholeAndNoTemporaryFileStays)
{
    KillRounds::Write(FileOfRound(0), "even\n");
    KillRounds::Write(FileOfRound(1), "odd\n");
    // What a finished shut-down writes after opening either file, learnt from clean rounds;
    // the second pair must repeat the first.
    double longestShutDown = 0;
    StateFiles written[2];
    for (int round = 0; round < 6 && !HasFailure(); ++round) {
        longestShutDown = std::max(longestShutDown, CleanRound(round));
        const StateFiles files = ReadStateFiles();
        if (round >= 4) {
            ASSERT_EQ(files, written[round % 2]) << "shut-downs after round " << round
                                                 << " write something else each time";
        }
        written[round % 2] = files;
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(written[0].at("opened_files.prj"), written[1].at("opened_files.prj"));

    const int rounds = KillRounds::Rounds(200, 0.25);
    int caught = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        const StateFiles old = ReadStateFiles();
        std::unique_ptr<RunningProgram> editor = m_rounds.Start({FileOfRound(round)}, "");
        ASSERT_TRUE(editor) << "round " << round;
        EXPECT_EQ(KillRounds::TemporaryFilesIn(m_rounds.SettingsFolder()), std::set<std::string>{})
            << "round " << round;
        // The random moment is counted from the shut-down's first write.
        FolderWatch watch(m_rounds.SettingsFolder());
        editor->Signal(SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return watch.Wait(10) || !editor->IsRunning(); }))
            << "round " << round;
        m_rounds.KillAfterRandomWait(*editor, longestShutDown * 1.5);
        const StateFiles now = ReadStateFiles();
        for (const char* name : kStateFiles) {
            const std::string& text = now.at(name);
            EXPECT_TRUE(text == old.at(name) || text == written[round % 2].at(name))
                << "round " << round << ": " << name << " is torn:\n" << text;
        }
        caught += KillRounds::TemporaryFilesIn(m_rounds.SettingsFolder()).empty() ? 0 : 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%d rounds in %.1f s; a shut-down writes for up to %.1f ms; %d kills left a "
                "temporary file\n",
                rounds, seconds, longestShutDown, caught);
    ASSERT_FALSE(HasFailure());

    std::unique_ptr<RunningProgram> editor = m_rounds.Start({FileOfRound(rounds)}, "");
    ASSERT_TRUE(editor);
    EXPECT_EQ(KillRounds::TemporaryFilesIn(m_rounds.SettingsFolder()), std::set<std::string>{});
}
