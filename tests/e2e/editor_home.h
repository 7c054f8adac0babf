#pragma once

#include <map>
#include <string>

// What the end-to-end tests set up for an editor and read back from its files.

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadText(const std::string& path);

// Writes the widget history of a home folder ("APPDATA"/Scrivlet, made when missing) so that
// the window opens unmaximised at this place and size.
void WriteWindowGeometry(const std::string& appData, int left, int top, int width, int height);

// The environment changes that start the editor on the X server `display` with its home under
// `appData`: no other video driver or Wayland, and no desktop message bus.
std::map<std::string, std::string> EnvironmentOnX(const std::string& display,
                                                  const std::string& appData);
