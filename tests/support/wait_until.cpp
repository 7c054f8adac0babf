/*
 * Polls a condition against a steady-clock deadline, testing the condition before the time, so one
 * that already holds succeeds even with zero seconds.
 */
#include "support/wait_until.h"

#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
