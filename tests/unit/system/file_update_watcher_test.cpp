/*
 * Checks a watcher that keeps a stamp (known, exists, size, time) for each watched path, against
 * real files in a temporary folder. A background thread begun by Initialise fills the stamps; a
 * forced read does it from the caller. Because the thread works in its own time, the tests start a
 * watch, wait for the first reading, change the file and wait again with WaitUntil. The poll
 * interval decides what is proved: a tiny one lets polling find the change, a huge one leaves it
 * to the kernel's notifications.
 */
#include "support/temporary_folder.h"
#include "support/wait_until.h"
#include "system/file_update_watcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Both times lie in the past and differ from each other, so a reading tells which write it saw and
// can't be mistaken for the current time that a plain write leaves.
constexpr unsigned kFirstTime = 1000000000;   // 2001-09-09
constexpr unsigned kSecondTime = 1700000000;  // 2023-11-14

void SetModTime(const std::string& path, unsigned secondsSince1970)
{
    const std::chrono::sys_seconds time{std::chrono::seconds(secondsSince1970)};
    // The file clock may count from another epoch than the system clock, so the time must be
    // converted, not passed as a bare number.
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
}

// A save as most programs make it: a new file beside the old one, renamed over it.
void ReplaceByRename(const std::string& path, const std::string& text, unsigned secondsSince1970)
{
    const std::string written = path + ".new";
    // The unnamed stream closes at the end of this statement. The text is then on the file before
    // its time is set; a later flush would put the current time back.
    std::ofstream(written) << text;
    // Set before the rename, so the watched path goes from the old file to the new text and time
    // in one step.
    SetModTime(written, secondsSince1970);
    std::filesystem::rename(written, path);
}

// The inotify watches this process holds, as the kernel lists them.
int InotifyWatches()
{
    // Counts over every inotify descriptor of the process, including any that are not the
    // watcher's, so callers compare with a count taken earlier.
    int watches = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With an error code, a link that cannot be read gives an empty path instead of an
        // exception, and the entry is skipped.
        if (std::filesystem::read_symlink(entry.path(), error) != "anon_inode:inotify") {
            continue;
        }
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        for (std::string line; std::getline(info, line);) {
            // The kernel writes one such line for each watch of the descriptor. Searching
            // backwards from position 0 tests just the start of the line.
            watches += line.rfind("inotify wd:", 0) == 0 ? 1 : 0;
        }
    }
    return watches;
}

class FileUpdateWatcherTest : public testing::Test
{
protected:
    FileUpdateWatcherTest() : m_path(m_folder.Path() + "/watched.txt")
    {
        std::ofstream(m_path) << "text";
        SetModTime(m_path, kFirstTime);
        // Short enough for polls to follow quickly; tests that must not rely on polling set a huge
        // interval before Initialise.
        m_watcher.SetPollIntervalForTesting(0.01);
    }

    // Two turns begun after the call mean a whole wait, with its service of the removal queue,
    // came after it.
    void WaitForTwoTurns()
    {
        const int start = m_watcher.GetTurnCountForTesting();
        // A failed ASSERT here leaves this helper alone: the test is marked as failed but its next
        // lines still run.
        ASSERT_TRUE(WaitUntil([&] { return m_watcher.GetTurnCountForTesting() >= start + 2; }));
    }

    // Reads the stored time without asking the disk, so it can lag behind the file. It is 0 once
    // the file is seen to be gone or its last watch has been removed.
    unsigned ModTime() { return m_watcher.GetModTime(m_path.c_str()); }

    // The order matters: the path is built from the folder, and the watcher, declared last, is
    // destroyed first, while the folder still exists.
    TemporaryFolder m_folder;
    std::string m_path;
    FileUpdateWatcher m_watcher;
};

}  // namespace

// Initialise is not called, so no thread runs and each stamp seen here comes from a forced read.
TEST_F(FileUpdateWatcherTest, ForcedReadStoresTheStampAndSeesTheFileGo)
{
    EXPECT_EQ(m_watcher.GetModTimeForce(m_path.c_str()), 0u);  // not watched
    EXPECT_FALSE(m_watcher.GetStamp(m_path.c_str()).m_known);

    m_watcher.StartWatch(m_path.c_str());
    EXPECT_FALSE(m_watcher.GetStamp(m_path.c_str()).m_known);  // no thread has polled yet
    EXPECT_EQ(m_watcher.GetModTimeForce(m_path.c_str()), kFirstTime);
    EXPECT_EQ(ModTime(), kFirstTime);
    EXPECT_EQ(m_watcher.GetStamp(m_path.c_str()).m_size, 4);

    std::filesystem::remove(m_path);
    EXPECT_EQ(m_watcher.GetModTimeForce(m_path.c_str()), 0u);
    // A time of 0 alone does not tell a missing file from one never read; the stamp does, being
    // known but not existing.
    const FileStamp gone = m_watcher.GetStamp(m_path.c_str());
    EXPECT_TRUE(gone.m_known);
    EXPECT_FALSE(gone.m_exists);
}

TEST_F(FileUpdateWatcherTest, PollPicksUpAChangedTime)
{
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    // The old time must be read before the change. Otherwise the first reading could already find
    // the second time, and the test would pass without any change being noticed.
    ASSERT_TRUE(WaitUntil([&] { return ModTime() == kFirstTime; }));

    SetModTime(m_path, kSecondTime);
    EXPECT_TRUE(WaitUntil([&] { return ModTime() == kSecondTime; }));

    // A file that goes away is seen to be gone.
    std::filesystem::remove(m_path);
    EXPECT_TRUE(WaitUntil([&] { return !m_watcher.GetStamp(m_path.c_str()).m_exists; }));
    EXPECT_EQ(ModTime(), 0u);
}

// The listener hears of the first reading and of each change the thread finds, and of nothing
// while the files stay as they were.
TEST_F(FileUpdateWatcherTest, TheChangeListenerHearsOfWhatTheThreadFinds)
{
    // Atomic because the watcher's thread counts while the test reads.
    std::atomic<int> heard{0};
    m_watcher.SetChangeListener([&] { ++heard; });
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    ASSERT_TRUE(WaitUntil([&] { return heard.load() == 1; }));
    WaitForTwoTurns();
    EXPECT_EQ(heard.load(), 1);

    ReplaceByRename(m_path, "theirs", kSecondTime);
    // At least 2, not exactly 2, leaves room for one replacement to be reported more than once.
    EXPECT_TRUE(WaitUntil([&] { return heard.load() >= 2; }));
    EXPECT_EQ(ModTime(), kSecondTime);
    // The listener refers to a local counter, while the fixture's watcher outlives this function,
    // so it is taken away before the counter goes.
    m_watcher.SetChangeListener(nullptr);
}

TEST_F(FileUpdateWatcherTest, EntryStaysUntilItsLastWatcherEnds)
{
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    // The second start on the same path adds a watcher to the same entry, so two ends are needed
    // before it goes.
    m_watcher.StartWatch(m_path.c_str());
    ASSERT_TRUE(WaitUntil([&] { return ModTime() == kFirstTime; }));

    const std::string otherCase = m_folder.Path() + "/Watched.txt";
    EXPECT_FALSE(m_watcher.EndWatch(otherCase.c_str()));  // names are case-sensitive

    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    // Gives the thread time to drop the entry if one end were enough; the time must still be there
    // afterwards.
    WaitForTwoTurns();
    EXPECT_EQ(ModTime(), kFirstTime);

    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return ModTime() == 0; }));
    EXPECT_FALSE(m_watcher.EndWatch(m_path.c_str()));

    // Watching it again starts afresh.
    m_watcher.StartWatch(m_path.c_str());
    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    // The thread removes the entry later, so EndWatch may still find it for a while; it is
    // repeated until it returns false.
    EXPECT_TRUE(WaitUntil([&] { return !m_watcher.EndWatch(m_path.c_str()); }));
}

TEST_F(FileUpdateWatcherTest, InTheBackgroundOnePassThenNoneUntilActive)
{
    // Set before the thread starts, so that even its first pass happens in the background.
    m_watcher.SetAppActive(false);
    m_watcher.StartWatch(m_path.c_str());
    m_watcher.Initialise();
    ASSERT_TRUE(WaitUntil([&] { return ModTime() == kFirstTime; }));

    SetModTime(m_path, kSecondTime);
    WaitForTwoTurns();
    WaitForTwoTurns();
    EXPECT_EQ(ModTime(), kFirstTime);

    m_watcher.SetAppActive(true);
    EXPECT_TRUE(WaitUntil([&] { return ModTime() == kSecondTime; }));
}

// Each change is made under a watcher of its own, so that none waits behind the one before.
TEST_F(FileUpdateWatcherTest, ChangesByAnotherProgramAreSeenWithoutAPoll)
{
    // "before" prepares the file ahead of the watch, "make" changes it after the first reading,
    // and "seen" judges the stamp. For the write in place, 4 bytes of "text" and 9 of " and more"
    // give the size 13.
    struct Row {
        const char* change;
        std::function<void()> before;
        std::function<void()> make;
        std::function<bool(const FileStamp&)> seen;
    };
    const Row rows[] = {
        {"replaced by rename", [] {}, [&] { ReplaceByRename(m_path, "new text", kSecondTime); },
         [](const FileStamp& stamp) { return stamp.DisplayTime() == kSecondTime; }},
        {"written in place", [] {}, [&] { std::ofstream(m_path, std::ios::app) << " and more"; },
         [](const FileStamp& stamp) { return stamp.m_size == 13; }},
        {"given another time", [] {}, [&] { SetModTime(m_path, kSecondTime); },
         [](const FileStamp& stamp) { return stamp.DisplayTime() == kSecondTime; }},
        {"moved away", [] {}, [&] { std::filesystem::rename(m_path, m_path + ".old"); },
         [](const FileStamp& stamp) { return stamp.m_known && !stamp.m_exists; }},
        {"removed", [] {}, [&] { std::filesystem::remove(m_path); },
         [](const FileStamp& stamp) { return stamp.m_known && !stamp.m_exists; }},
        {"made again", [&] { std::filesystem::remove(m_path); },
         [&] { std::ofstream(m_path) << "x"; },
         [](const FileStamp& stamp) { return stamp.m_exists && stamp.m_size == 1; }},
    };
    for (const Row& row : rows) {
        // Restores the file, which the row before may have moved, removed or rewritten.
        std::ofstream(m_path) << "text";
        SetModTime(m_path, kFirstTime);
        row.before();
        FileUpdateWatcher watcher;
        watcher.SetPollIntervalForTesting(1.0e6);
        watcher.Initialise();
        watcher.StartWatch(m_path.c_str());
        // Waits for a known stamp rather than an existing file, since in the "made again" row the
        // first reading finds none.
        ASSERT_TRUE(WaitUntil([&] { return watcher.GetStamp(m_path.c_str()).m_known; }))
            << row.change;
        row.make();
        EXPECT_TRUE(WaitUntil([&] { return row.seen(watcher.GetStamp(m_path.c_str())); }))
            << row.change;
    }
}

TEST_F(FileUpdateWatcherTest, FilesOfAFolderShareOneWatchThatEndsWithTheLast)
{
    m_watcher.SetPollIntervalForTesting(1.0e6);
    const std::string other = m_folder.Path() + "/other.txt";
    std::ofstream(other) << "other";
    SetModTime(other, kFirstTime);
    // Taken before Initialise, so the differences below count just what this watcher adds.
    const int watchesBefore = InotifyWatches();
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    m_watcher.StartWatch(other.c_str());
    ASSERT_TRUE(WaitUntil([&] {
        return ModTime() == kFirstTime && m_watcher.GetModTime(other.c_str()) == kFirstTime;
    }));
    EXPECT_EQ(InotifyWatches(), watchesBefore + 1);

    // The other file is still heard once the first has gone.
    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    ASSERT_TRUE(WaitUntil([&] { return !m_watcher.GetStamp(m_path.c_str()).m_known; }));
    ReplaceByRename(other, "changed", kSecondTime);
    EXPECT_TRUE(WaitUntil([&] { return m_watcher.GetModTime(other.c_str()) == kSecondTime; }));
    EXPECT_EQ(InotifyWatches(), watchesBefore + 1);

    EXPECT_TRUE(m_watcher.EndWatch(other.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return InotifyWatches() == watchesBefore; }));
}

// Each of these files changes where its folder's watch does not hear it, or not yet, so a poll
// must see it.
TEST_F(FileUpdateWatcherTest, FilesWhoseFolderCannotReportTheirChangesArePolled)
{
    const std::string elsewhere = m_folder.Path() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    const auto writeFile = [](const std::string& path, unsigned time) {
        std::ofstream(path) << "text";
        SetModTime(path, time);
    };
    struct Row {
        const char* file;
        std::string path;
        std::function<void()> before;
        std::function<void()> change;
    };
    const std::string later = m_folder.Path() + "/later";
    const std::string again = m_folder.Path() + "/again";
    const std::string target = elsewhere + "/target.txt";
    const std::string hardLinked = m_folder.Path() + "/hard.txt";
    const std::string alias = elsewhere + "/alias.txt";
    const Row rows[] = {
        {"in a folder not there yet", later + "/file.txt", [] {},
         [&] {
             std::filesystem::create_directory(later);
             writeFile(later + "/file.txt", kSecondTime);
         }},
        {"in a folder removed and made again", again + "/file.txt",
         [&] {
             std::filesystem::create_directory(again);
             writeFile(again + "/file.txt", kFirstTime);
         },
         [&] {
             // An inotify watch belongs to the directory itself, not its name, so the new folder
             // of the same name is not covered by the old watch.
             std::filesystem::remove_all(again);
             std::filesystem::create_directory(again);
             writeFile(again + "/file.txt", kSecondTime);
         }},
        {"a symbolic link to a file elsewhere", m_folder.Path() + "/link.txt",
         [&] {
             // Replacing the target raises events in its own folder, not in the one that holds the
             // link.
             writeFile(target, kFirstTime);
             std::filesystem::create_symlink(target, m_folder.Path() + "/link.txt");
         },
         [&] { ReplaceByRename(target, "new text", kSecondTime); }},
        {"a file written through a hard link elsewhere", hardLinked,
         [&] {
             writeFile(hardLinked, kFirstTime);
             std::filesystem::create_hard_link(hardLinked, alias);
         },
         [&] {
             // Both names share one file, so size and time change for each, but the folder's
             // events go to the name used for writing.
             std::ofstream(alias, std::ios::app) << " and more";
             SetModTime(alias, kSecondTime);
         }},
    };
    m_watcher.Initialise();
    for (const Row& row : rows) {
        row.before();
        m_watcher.StartWatch(row.path.c_str());
        ASSERT_TRUE(WaitUntil([&] { return m_watcher.GetStamp(row.path.c_str()).m_known; }))
            << row.file;
        row.change();
        EXPECT_TRUE(
            WaitUntil([&] { return m_watcher.GetModTime(row.path.c_str()) == kSecondTime; }))
            << row.file;
    }
}

TEST(FileUpdateWatcherLifetime, DestructionStopsTheThreadInAnyState)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/file.txt";
    std::ofstream(path) << "text";

    struct Row {
        bool initialise;
        double pollInterval;  // a long one leaves the thread asleep
        int watchers;
    };
    // In turn: never started, without and with watches; running with none; asleep on a long
    // interval; and busy with many paths at a tiny one.
    const Row rows[] = {
        {false, 1.0, 0}, {false, 1.0, 3}, {true, 1.0, 0}, {true, 1.0e6, 2}, {true, 0.001, 200},
    };
    for (const Row& row : rows) {
        auto watcher = std::make_unique<FileUpdateWatcher>();
        watcher->SetPollIntervalForTesting(row.pollInterval);
        for (int i = 0; i < row.watchers; ++i) {
            // Even turns repeat the existing file, odd ones name files that don't exist. With 3
            // watchers the file is watched twice, so the single EndWatch below leaves one watch;
            // with 2 it ends the file's last.
            watcher->StartWatch(i % 2 == 0 ? path.c_str() : (path + std::to_string(i)).c_str());
        }
        watcher->EndWatch(path.c_str());
        if (row.initialise) {
            watcher->Initialise();
            // The result is not checked: the wait is there so that destruction usually meets a
            // thread that has begun its work.
            WaitUntil([&] { return watcher->GetTurnCountForTesting() > 0; });
        }
        watcher.reset();  // must return, and leave nothing behind for the sanitizers
    }
}
