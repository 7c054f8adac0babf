#pragma once

#include <string>

// A private X server (Xvfb) for tests that need real windows, and the X tools that look at and
// type into them.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool IsAvailable();

    bool IsRunning() const { return m_pid > 0; }
    const std::string& Name() const { return m_name; }  // ":N"

    // The id of the top-level window with exactly this title, or empty when there is none.
    std::string FindWindow(const std::string& title) const;

    // The size of the window's inside as the X server reports it; false when it cannot be read.
    bool WindowSize(const std::string& windowId, int* width, int* height) const;

    // Asks the X server for a new size of the window's inside, as a user dragging its frame
    // would; false when the request could not be made.
    bool ResizeWindow(const std::string& windowId, int width, int height) const;

    // Unmaps the window and maps it again: the X server keeps no copy of a hidden window's
    // contents, so the window must send its whole picture once more.
    bool HideAndShowWindow(const std::string& windowId) const;

    // Gives the window the keyboard focus and types the key (an X key name such as "Return").
    bool PressKey(const std::string& windowId, const std::string& key) const;

    // Gives the window the keyboard focus and presses the key, or lets it go: a key held.
    bool HoldKey(const std::string& windowId, const std::string& key, bool down) const;

    // Gives the window the keyboard focus and types the text character by character.
    bool TypeText(const std::string& windowId, const std::string& text) const;

    // Drags with the left button from one point of the window to another, in steps a few
    // frames apart, as a hand would.
    bool Drag(const std::string& windowId, int fromX, int fromY, int toX, int toY) const;

    // Moves the pointer to a point of the window and clicks the left button there `clicks`
    // times, a tenth of a second apart: two make a double click.
    bool Click(const std::string& windowId, int x, int y, int clicks = 1) const;

private:
    int m_pid = -1;
    int m_numberPipe = -1;
    std::string m_name;
};
