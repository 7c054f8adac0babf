#include "support/temporary_folder.h"
#include "support/wait_until.h"
#include "system/file_update_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr unsigned kFirstTime = 1000000000;   // 2001-09-09
constexpr unsigned kSecondTime = 1700000000;  // 2023-11-14

void SetModTime(const std::string& path, unsigned secondsSince1970)
{
    const std::chrono::sys_seconds time{std::chrono::seconds(secondsSince1970)};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
}

class FileUpdateWatcherTest : public testing::Test
{
protected:
    FileUpdateWatcherTest() : m_path(m_folder.Path() + "/watched.txt")
    {
        std::ofstream(m_path) << "text";
        SetModTime(m_path, kFirstTime);
        m_watcher.SetPollIntervalForTesting(0.01);
    }

    // Two turns begun after the call mean a whole wait, with its service of the removal queue,
    // came after it.
    void WaitForTwoTurns()
    {
        const int start = m_watcher.GetTurnCountForTesting();
        ASSERT_TRUE(WaitUntil([&] { return m_watcher.GetTurnCountForTesting() >= start + 2; }));
    }

    unsigned ModTime() { return m_watcher.GetModTime(m_path.c_str()); }

    TemporaryFolder m_folder;
    std::string m_path;
    FileUpdateWatcher m_watcher;
};

}  // namespace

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
    const FileStamp gone = m_watcher.GetStamp(m_path.c_str());
    EXPECT_TRUE(gone.m_known);
    EXPECT_FALSE(gone.m_exists);
}

TEST_F(FileUpdateWatcherTest, PollPicksUpAChangedTime)
{
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    ASSERT_TRUE(WaitUntil([&] { return ModTime() == kFirstTime; }));

    SetModTime(m_path, kSecondTime);
    EXPECT_TRUE(WaitUntil([&] { return ModTime() == kSecondTime; }));

    // A file that goes away is seen to be gone.
    std::filesystem::remove(m_path);
    EXPECT_TRUE(WaitUntil([&] { return !m_watcher.GetStamp(m_path.c_str()).m_exists; }));
    EXPECT_EQ(ModTime(), 0u);
}

TEST_F(FileUpdateWatcherTest, EntryStaysUntilItsLastWatcherEnds)
{
    m_watcher.Initialise();
    m_watcher.StartWatch(m_path.c_str());
    m_watcher.StartWatch(m_path.c_str());
    ASSERT_TRUE(WaitUntil([&] { return ModTime() == kFirstTime; }));

    const std::string otherCase = m_folder.Path() + "/Watched.txt";
    EXPECT_FALSE(m_watcher.EndWatch(otherCase.c_str()));  // names are case-sensitive

    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    WaitForTwoTurns();
    EXPECT_EQ(ModTime(), kFirstTime);

    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return ModTime() == 0; }));
    EXPECT_FALSE(m_watcher.EndWatch(m_path.c_str()));

    // Watching it again starts afresh.
    m_watcher.StartWatch(m_path.c_str());
    EXPECT_TRUE(m_watcher.EndWatch(m_path.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return !m_watcher.EndWatch(m_path.c_str()); }));
}

TEST_F(FileUpdateWatcherTest, InTheBackgroundOnePassThenNoneUntilActive)
{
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
    const Row rows[] = {
        {false, 1.0, 0}, {false, 1.0, 3}, {true, 1.0, 0}, {true, 1.0e6, 2}, {true, 0.001, 200},
    };
    for (const Row& row : rows) {
        auto watcher = std::make_unique<FileUpdateWatcher>();
        watcher->SetPollIntervalForTesting(row.pollInterval);
        for (int i = 0; i < row.watchers; ++i) {
            watcher->StartWatch(i % 2 == 0 ? path.c_str() : (path + std::to_string(i)).c_str());
        }
        watcher->EndWatch(path.c_str());
        if (row.initialise) {
            watcher->Initialise();
            WaitUntil([&] { return watcher->GetTurnCountForTesting() > 0; });
        }
        watcher.reset();  // must return, and leave nothing behind for the sanitizers
    }
}
