#pragma once

// Sets the window's clip rectangle for the life of the object and puts the one in force back
// afterwards. The new rectangle replaces the old one; the two are not intersected.
class ScopedClip
{
public:
    ScopedClip(int left, int top, int width, int height);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};
