/*
 * Moves a current-element pointer down the section tree at each start and back to the parent at
 * each end, recording the time between them on the element being left. Advance works apart from
 * this: it closes the window of the whole tree once its second has passed.
 */
#include "lib/profiler.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"

Profiler g_profiler;

Profiler::Profiler()
    : m_endOfSecond(GetHighResTime() + 1.0), m_rootElement("Root", nullptr),
      m_currentElement(&m_rootElement)
{
    m_rootElement.m_isExpanded = true;
}

void Profiler::StartProfile(const char* tag)
{
    ProfiledElement* child = m_currentElement->FindOrAddChild(tag);
    ReleaseAssert(m_rootElement.m_isExpanded, "Profiler root element has been un-expanded");
    child->m_callTimed = m_currentElement->m_isExpanded;
    if (child->m_callTimed) {
        FlushPendingDrawing();
        child->m_callStartedAt = GetHighResTime();
    }
    m_currentElement = child;
}

void Profiler::EndProfile()
{
    ProfiledElement* parent = m_currentElement->Parent();
    // The root has no parent to return to: an end without a start stays at the root.
    ReleaseAssert(parent != nullptr, "Profiler section ended without being started");
    if (parent == nullptr) {
        return;
    }
    // Both are needed: a parent collapsed during the call leaves the call unrecorded.
    if (m_currentElement->m_callTimed && parent->m_isExpanded) {
        FlushPendingDrawing();
        m_currentElement->RecordCall(GetHighResTime() - m_currentElement->m_callStartedAt);
    }
    m_currentElement = parent;
}

void Profiler::Advance()
{
    const double now = GetHighResTime();
    if (now <= m_endOfSecond) {
        return;
    }
    // The window opened one second before its planned end: with an end of 11.0 and now at 11.25,
    // its length is 1.25 and the next ends at 12.25.
    m_lengthOfLastSecond = now - (m_endOfSecond - 1.0);
    m_endOfSecond = now + 1.0;
    m_rootElement.CloseWindow();
}

void Profiler::ResetHistory()
{
    m_rootElement.ResetHistory();
}

void Profiler::FlushPendingDrawing() const
{
    if (m_flushBeforeTiming && m_insideRenderFrame && m_flushDrawing != nullptr) {
        m_flushDrawing();
    }
}
