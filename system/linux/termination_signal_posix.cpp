/*
 * A signal only sets a flag, which a later poll reads and clears, so no shutdown work runs inside
 * the handler.
 */
#include "system/termination_signal.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<bool> g_terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnTerminationSignal(int)
{
    g_terminationRequested.store(true);
}

}  // namespace

void InstallTerminationHandler()
{
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeTerminationRequest()
{
    // One atomic step, so a signal landing between the read and the clear isn't lost.
    return g_terminationRequested.exchange(false);
}
