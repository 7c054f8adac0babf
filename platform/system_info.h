#pragma once

#include "platform/colour.h"

// What the editor learns about its surroundings before anything else runs.
struct SystemInfo {
    // The desktop's window and button-face colours; the GUI derives its scheme from the latter.
    // This platform has no system palette, so they keep the usual desktop values.
    Colour m_windowColour{255, 255, 255, 255};
    Colour m_buttonFaceColour{240, 240, 240, 255};
};

extern SystemInfo g_systemInfo;
