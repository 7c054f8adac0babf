// The watch that wakes a sleeping loop when a descriptor has something to read.

#include "support/wait_until.h"
#include "system/readable_watch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>

namespace {

class Pipe
{
public:
    Pipe() { EXPECT_EQ(pipe(m_fds), 0); }
    ~Pipe()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return m_fds[0]; }
    void Put() const { EXPECT_EQ(write(m_fds[1], "x", 1), 1); }
    void Take() const
    {
        char byte;
        EXPECT_EQ(read(m_fds[0], &byte, 1), 1);
    }

private:
    int m_fds[2] = {-1, -1};
};

}  // namespace

TEST(ReadableWatchTest, FiresOnceForEachArmingWhenADescriptorHasDataOrAnotherIsWatched)
{
    std::atomic<int> fired{0};
    Pipe first;
    Pipe second;
    ReadableWatch watch([&fired] { ++fired; });

    watch.Watch({first.ReadEnd()});
    first.Put();
    ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));

    // Still readable, but the owner has not looked yet: no second wake until it watches again.
    watch.Watch({first.ReadEnd()});
    ASSERT_TRUE(WaitUntil([&] { return fired == 2; }));
    first.Take();

    // A new set takes effect in a watch already waiting on the old one.
    watch.Watch({first.ReadEnd(), second.ReadEnd()});
    second.Put();
    ASSERT_TRUE(WaitUntil([&] { return fired == 3; }));
    second.Take();
}

TEST(ReadableWatchTest, EndsWhileWaitingOrNeverArmed)
{
    Pipe quiet;
    {
        ReadableWatch waiting([] {});
        waiting.Watch({quiet.ReadEnd()});
    }
    {
        ReadableWatch unarmed([] {});
    }
    SUCCEED();
}
