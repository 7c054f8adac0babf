#pragma once

#include "lib/profiler.h"

// Times the enclosing block as the section `tag`:
//     ProfileSection section("Render");
// The tag is only read while the section opens, so a string literal is the usual argument.
class ProfileSection
{
public:
    explicit ProfileSection(const char* tag, Profiler& profiler = g_profiler)
        : m_profiler(profiler)
    {
        m_profiler.StartProfile(tag);
    }
    ~ProfileSection() { m_profiler.EndProfile(); }
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    Profiler& m_profiler;
};
