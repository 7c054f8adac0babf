/*
 * Gathers call times in a tree of sections, where each element owns its children and finds them by
 * tag through a table. Recorded calls add to the current window. Closing a window moves its sums
 * into the last and history figures down the whole subtree, while a reset clears the history and
 * leaves the current and last windows alone.
 */
#include "lib/profiled_element.h"

#include <algorithm>

ProfiledElement::ProfiledElement(const char* name, ProfiledElement* parent)
    : m_name(name), m_parent(parent)
{
}

ProfiledElement* ProfiledElement::FindOrAddChild(const char* tag)
{
    const int slot = m_children.GetIndex(tag);
    if (slot >= 0) {
        return m_children.GetData(slot);
    }
    // The element stays owned even if the table turns it away (beyond its limit, after the fatal
    // assertion), so the section that opened it still closes on a live element.
    ProfiledElement* child =
        m_ownedChildren.emplace_back(std::make_unique<ProfiledElement>(tag, this)).get();
    m_children.PutData(tag, child);
    return child;
}

void ProfiledElement::RecordCall(double seconds)
{
    ++m_currentNumCalls;
    m_currentTotalTime += seconds;
    m_longest = std::max(m_longest, seconds);
    m_shortest = std::min(m_shortest, seconds);
}

void ProfiledElement::CloseWindow()
{
    m_lastTotalTime = m_currentTotalTime;
    m_lastNumCalls = m_currentNumCalls;
    m_currentTotalTime = 0.0;
    m_currentNumCalls = 0;
    m_historyTotalTime += m_lastTotalTime;
    m_historyNumCalls += m_lastNumCalls;
    // A window without calls counts too: windows of 0.2 s and 0 s give 0.2 s over 2.
    m_historyNumFrames += 1.0;
    for (const auto& child : m_ownedChildren) {
        child->CloseWindow();
    }
}

void ProfiledElement::ResetHistory()
{
    m_historyTotalTime = 0.0;
    m_historyNumCalls = 0;
    m_historyNumFrames = 0.0;
    m_longest = kNoLongest;
    m_shortest = kNoShortest;
    for (const auto& child : m_ownedChildren) {
        child->ResetHistory();
    }
}

double ProfiledElement::GetMaxChildHistoryTime() const
{
    const int first = m_children.OrderedFirst();
    if (first == -1) {
        return 0.0;
    }
    // One divisor serves all children, even one added later: totals of 0.6 s and 0.9 s with 3
    // windows on the first child give 0.3.
    const double frames = m_children.GetData(first)->m_historyNumFrames;
    if (frames <= 0.0) {
        return 0.0;
    }
    double largest = 0.0;
    for (int slot = first; slot != -1; slot = m_children.OrderedNext(slot)) {
        largest = std::max(largest, m_children.GetData(slot)->m_historyTotalTime);
    }
    return largest / frames;
}
