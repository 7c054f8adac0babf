#pragma once

// Counts drawn frames in one-second windows; the menu bar shows the last complete count.
class FrameRateCounter
{
public:
    // The clock starts at 0 on first use, so "now + 1 s" at start-up is 1.
    constexpr FrameRateCounter() = default;

    void Step(double now);

    int m_fps = 0;
    int m_frameCount = 0;
    double m_nextTime = 1.0;
};

extern FrameRateCounter g_frameRate;
