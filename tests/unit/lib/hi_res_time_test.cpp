#include "lib/hi_res_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

double g_fakeSeconds = 0.0;

double FakeSeconds()
{
    return g_fakeSeconds;
}

// Each reading advances by 1/1024 s, a binary fraction, so sums stay exact.
std::atomic<long long> g_fakeTicks{0};

double FakeTickingSeconds()
{
    return static_cast<double>(g_fakeTicks.fetch_add(1)) / 1024.0;
}

class HighResTimeTest : public testing::Test {
protected:
    void TearDown() override { SetHighResClockSourceForTesting(nullptr); }
};

}  // namespace

TEST_F(HighResTimeTest, FollowsSmallStepsAndStandsStillOverJumpsAndStepsBack)
{
    struct Case {
        double raw;
        double expected;
    };
    const Case readings[] = {
        {100.0, 0.0},     // the first reading is the origin
        {100.25, 0.25},
        {101.25, 1.25},   // a step of exactly one second still counts
        {106.25, 1.25},   // a 5 s gap is swallowed
        {106.5, 1.5},     // and the clock runs on from there
        {106.0, 1.5},     // the raw source steps back: stand still
        {106.25, 1.75},
        {106.25, 1.75},
    };
    g_fakeSeconds = 0.0;
    SetHighResClockSourceForTesting(FakeSeconds);
    for (const Case& reading : readings) {
        SCOPED_TRACE(reading.raw);
        g_fakeSeconds = reading.raw;
        EXPECT_DOUBLE_EQ(GetHighResTime(), reading.expected);
    }
}

TEST_F(HighResTimeTest, RestoringTheRealClockStartsFromZero)
{
    g_fakeSeconds = 500.0;
    SetHighResClockSourceForTesting(FakeSeconds);
    GetHighResTime();
    g_fakeSeconds = 500.5;
    EXPECT_DOUBLE_EQ(GetHighResTime(), 0.5);

    SetHighResClockSourceForTesting(nullptr);
    const double first = GetHighResTime();
    EXPECT_EQ(first, 0.0);
    EXPECT_GE(GetHighResTime(), first);
}

TEST_F(HighResTimeTest, TwoThreadsSeeRisingTimeAndNoReadingIsLost)
{
    constexpr int kReadingsPerThread = 20000;
    g_fakeTicks = 0;
    SetHighResClockSourceForTesting(FakeTickingSeconds);

    std::atomic<bool> sawDecrease{false};
    std::atomic<int> ready{0};
    auto hammer = [&sawDecrease, &ready] {
        // Both threads start reading together, so that their readings interleave.
        ready.fetch_add(1);
        while (ready.load() < 2) {
            std::this_thread::yield();
        }
        double previous = -1.0;
        for (int i = 0; i < kReadingsPerThread; ++i) {
            const double now = GetHighResTime();
            if (now < previous) {
                sawDecrease = true;
            }
            previous = now;
        }
    };
    std::thread first(hammer);
    std::thread second(hammer);
    first.join();
    second.join();

    EXPECT_FALSE(sawDecrease);
    // Had two readings overlapped, the later would have seen a step back and held the clock,
    // leaving it behind the raw count.
    EXPECT_EQ(GetHighResTime(), 2.0 * kReadingsPerThread / 1024.0);
}
