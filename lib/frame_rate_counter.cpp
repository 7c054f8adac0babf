#include "lib/frame_rate_counter.h"

constinit FrameRateCounter g_frameRate;

void FrameRateCounter::Step(double now)
{
    ++m_frameCount;
    if (now > m_nextTime) {
        m_fps = m_frameCount;
        m_frameCount = 0;
        // After a long stall the next window starts now rather than catching up second by second.
        m_nextTime = (m_nextTime + 2 < now ? now : m_nextTime) + 1;
    } else if (m_nextTime > now + 2) {
        m_nextTime = now + 1;
    }
}
