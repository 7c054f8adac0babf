#include "e2e/editor_home.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteWindowGeometry(const std::string& appData, int left, int top, int width, int height)
{
    const std::string home = appData + "/Scrivlet";
    std::filesystem::create_directories(home);
    std::ofstream(home + "/widget_history.txt")
        << "MainWindowLeft = " << left << "\nMainWindowTop = " << top
        << "\nMainWindowWidth = " << width << "\nMainWindowHeight = " << height
        << "\nMainWindowMaximised = 0\n";
}

std::map<std::string, std::string> EnvironmentOnX(const std::string& display,
                                                  const std::string& appData)
{
    return {{"DISPLAY", display},
            {"SDL_VIDEODRIVER", ""},
            {"WAYLAND_DISPLAY", ""},
            // SDL asks the desktop's message bus for an input method, and the bus library keeps
            // that connection's buffers to the end of the process, which sanitised builds
            // report as a leak.
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
            {"APPDATA", appData}};
}
