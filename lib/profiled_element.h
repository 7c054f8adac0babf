#pragma once

#include "lib/sorting_hash_table.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

// One section of the profiler's tree, known by its tag under its parent. It keeps figures for
// the current one-second window, the last completed window (the one shown) and the history of
// completed windows since the last reset. Times are in seconds.
class ProfiledElement
{
public:
    ProfiledElement(const char* name, ProfiledElement* parent);
    ProfiledElement(const ProfiledElement&) = delete;
    ProfiledElement& operator=(const ProfiledElement&) = delete;

    // The child for `tag`, made collapsed on first use. An existing child costs one hash look-up
    // and no allocation, so opening a section stays cheap.
    ProfiledElement* FindOrAddChild(const char* tag);

    // Adds one call of `seconds` to the current window and to the shortest and longest calls.
    void RecordCall(double seconds);

    // For this element and every one below it: the current window becomes the last and is added
    // to the history, and a new window starts empty.
    void CloseWindow();

    // For this element and every one below it: history, shortest and longest start again.
    void ResetHistory();

    // The largest history time among the children over the first child's (in tag order) number
    // of windows: the scale for drawing the children's history. 0 without children, and 0 before
    // the first child has seen a window close.
    double GetMaxChildHistoryTime() const;

    const char* Name() const { return m_name.c_str(); }
    ProfiledElement* Parent() const { return m_parent; }
    bool HasChildren() const { return m_children.OrderedFirst() != -1; }

    // Walked in case-blind tag order: from OrderedFirst() along OrderedNext(slot) until -1, each
    // child being GetData(slot).
    const SortingHashTable<ProfiledElement*>& Children() const { return m_children; }

    double m_currentTotalTime = 0.0;
    int m_currentNumCalls = 0;

    double m_lastTotalTime = 0.0;
    int m_lastNumCalls = 0;

    double m_historyTotalTime = 0.0;
    double m_historyNumFrames = 0.0;
    int m_historyNumCalls = 0;

    // Any first call replaces both.
    double m_shortest = kNoShortest;
    double m_longest = kNoLongest;

    // When the running call began, and whether it is being timed: a call is timed only when its
    // parent was expanded as it began, so expanding the parent mid-call cannot charge it with
    // time since some earlier call.
    double m_callStartedAt = 0.0;
    bool m_callTimed = false;

    // The children are timed and shown.
    bool m_isExpanded = false;

private:
    static constexpr double kNoShortest = std::numeric_limits<double>::max();
    static constexpr double kNoLongest = std::numeric_limits<double>::min();

    std::string m_name;
    ProfiledElement* m_parent;
    SortingHashTable<ProfiledElement*> m_children;  // indexes m_ownedChildren by tag
    std::vector<std::unique_ptr<ProfiledElement>> m_ownedChildren;
};
