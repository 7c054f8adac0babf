#pragma once

#include "lib/profiled_element.h"

// The frame profiler. Code brackets a section with StartProfile(tag) and EndProfile(), or wraps
// a block in a ProfileSection; nested sections form a tree under the root. A section is timed
// only while its parent is expanded; under a collapsed parent it costs one look-up. Figures are
// gathered per one-second window, closed by Advance. Main thread only.
class Profiler
{
public:
    // The first window closes one second from now.
    Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Every start must be matched by one end before the enclosing section ends. The end does not
    // check the tag.
    void StartProfile(const char* tag);
    void EndProfile();

    // Once per main-loop pass: closes the window once its second is over.
    void Advance();

    // Clears the history of every element.
    void ResetHistory();

    ProfiledElement& RootElement() { return m_rootElement; }
    // The element whose section is open; the root when none is.
    ProfiledElement* CurrentElement() const { return m_currentElement; }

    // Set by the main loop while it draws a frame.
    bool m_insideRenderFrame = false;
    // While this and m_insideRenderFrame are set, pending drawing is flushed before a call's start
    // and end are read, so drawing time is charged to the section that drew. The profile window
    // sets it to its own visibility.
    bool m_flushBeforeTiming = false;
    // Completes pending drawing. Start-up points it at the window layer, which this library
    // does not depend on; null means there is nothing to flush.
    void (*m_flushDrawing)() = nullptr;

    // When the current window closes, on the GetHighResTime clock.
    double m_endOfSecond = 0.0;
    // The real length of the window that closed last, in seconds.
    double m_lengthOfLastSecond = 0.0;

private:
    void FlushPendingDrawing() const;

    ProfiledElement m_rootElement;
    ProfiledElement* m_currentElement;
};

extern Profiler g_profiler;
