/*
 * Tests of critical sections and thread handles, run on real threads. The two worker functions get
 * a pointer to a struct on the test's stack, so a test has to know its workers are done before it
 * reads their results. Most of the tests get that from joining or dropping the handle, and the
 * detached case polls an atomic flag instead.
 */
#include "system/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct SharedCounter {
    CriticalSection lock;
    long value = 0;  // deliberately not atomic: only the lock keeps the increments whole
};

constexpr int kIncrements = 100000;

void IncrementUnderLock(void* argument)
{
    auto* counter = static_cast<SharedCounter*>(argument);
    for (int i = 0; i < kIncrements; ++i) {
        ScopedCriticalSection hold(counter->lock, "IncrementUnderLock");
        ++counter->value;
    }
}

struct Handover {
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    int result = 0;  // written by the thread, read after it was joined
};

// Spins until released, so the test decides the earliest moment the thread can end. The result is
// stored before the flag, so whoever sees finished set also sees 42.
void WaitThenWrite(void* argument)
{
    auto* handover = static_cast<Handover*>(argument);
    while (!handover->release) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    handover->result = 42;
    handover->finished = true;
}

}  // namespace

TEST(Threads, CriticalSectionKeepsThreadsOut)
{
    SharedCounter counter;
    {
        // The handles live in an inner scope because dropping them waits for both threads; without
        // it the count could be read too early.
        ThreadHandle first = StartThread(IncrementUnderLock, &counter);
        ThreadHandle second = StartThread(IncrementUnderLock, &counter);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The test's own thread competes as the third worker, hence 3 * 100000 = 300000 below.
        IncrementUnderLock(&counter);
    }
    EXPECT_EQ(counter.value, 3L * kIncrements);
}

TEST(Threads, CriticalSectionRecordsItsHolderAndMayBeEnteredAgain)
{
    CriticalSection lock;
    lock.Enter("outer");
    EXPECT_STREQ(lock.Holder(), "outer");
    {
        ScopedCriticalSection inner(lock, "inner");
        EXPECT_STREQ(lock.Holder(), "inner");
    }
    lock.Leave();
    EXPECT_EQ(lock.Holder(), nullptr);

    // Free again for another thread.
    SharedCounter counter;
    StartThread(IncrementUnderLock, &counter).reset();
    EXPECT_EQ(counter.value, kIncrements);
}

TEST(Threads, HandleWaitsForTheThreadWhenJoinedOrDropped)
{
    for (const bool dropInsteadOfJoin : {false, true}) {
        Handover handover;
        ThreadHandle thread = StartThread(WaitThenWrite, &handover);
        ASSERT_NE(thread, nullptr);
        EXPECT_TRUE(ResumeSuspendedThread(thread.get()));
        // Must come before the join or drop, which would otherwise wait forever.
        handover.release = true;
        if (dropInsteadOfJoin) {
            thread.reset();
        } else {
            thread->Join();
            thread->Join();  // a second join is harmless
        }
        EXPECT_TRUE(handover.finished);
        EXPECT_EQ(handover.result, 42);
    }
    EXPECT_FALSE(ResumeSuspendedThread(nullptr));
}

TEST(Threads, DetachedThreadRunsOnAfterItsHandleIsGone)
{
    Handover handover;
    StartThread(WaitThenWrite, &handover)->Detach();  // the handle goes at once
    handover.release = true;
    // With no handle left to join, the deadline turns a thread that never finishes into a failure,
    // not a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!handover.finished && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(handover.finished);
}
