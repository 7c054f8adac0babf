#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an X server shows in a window, read back pixel by pixel as 0x00RRGGBB.
class ScreenReader
{
public:
    explicit ScreenReader(const std::string& displayName);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // Rows top first; empty when the window cannot be read.
    std::vector<uint32_t> Read(const std::string& windowId, int width, int height) const;

private:
    void* m_display = nullptr;
};

// Writes the pixels as a binary PPM picture, for a person to look at.
void SavePicture(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                 int height);
