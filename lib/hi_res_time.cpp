#include "lib/hi_res_time.h"

#include <chrono>
#include <mutex>

namespace {

double SteadyClockSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The main thread and the file watcher's thread both read the clock.
std::mutex g_clockMutex;
double (*g_rawSeconds)() = SteadyClockSeconds;
bool g_clockStarted = false;
double g_startTime = 0.0;
double g_lastTime = 0.0;

}  // namespace

double GetHighResTime()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    const double raw = g_rawSeconds();
    if (!g_clockStarted) {
        g_clockStarted = true;
        g_startTime = raw;
        g_lastTime = 0.0;
    }

    double t = raw - g_startTime;
    // Moving the start keeps the clock standing still over a long gap or a step backwards, and
    // lets it run on from there at the raw rate.
    if (t - g_lastTime > 1.0 || t < g_lastTime) {
        g_startTime += t - g_lastTime;
        t = g_lastTime;
    }
    g_lastTime = t;
    return t;
}

void SetHighResClockSourceForTesting(double (*rawSeconds)())
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_rawSeconds = rawSeconds ? rawSeconds : SteadyClockSeconds;
    g_clockStarted = false;
}
