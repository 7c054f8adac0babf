/*
 * Eases scroll offsets towards their targets, and turns scroll commands into changes of those
 * targets. RunScrollCommand leaves the offsets alone; SmoothScroll closes the distance over later
 * frames.
 */
#include "gui/smooth_scroll.h"

#include "lib/string_utils.h"

#include <algorithm>
#include <cmath>

bool SmoothScroll(double& vScroll, double vTarget, double& hScroll, double hTarget, double rate,
                  double frameTime)
{
    bool moved = false;
    // With a rate of 30 and a frame of 0.016 s the share is 0.48, so six steps take a distance of
    // 100 down to about 2. The 0.2 cap limits the jump after a long frame.
    const double verticalShare = std::min(std::min(frameTime, 0.2) * rate, 1.0);
    for (int step = 0; step < 6; ++step) {
        if (std::abs(vTarget - vScroll) < 1.0 || rate < 0.1) {
            vScroll = vTarget;
            break;
        }
        vScroll += (vTarget - vScroll) * verticalShare;
        moved = true;
    }
    // A target below 0 can pull the offset under the start of the view, so it is held at 0.
    vScroll = std::max(vScroll, 0.0);

    if (rate < 0.1) {
        hScroll = hTarget;
    } else if (std::abs(hScroll - hTarget) > 0.1) {
        const double horizontalShare = std::min(std::min(frameTime, 0.3) * rate, 1.0);
        for (int step = 0; step < 3; ++step) {
            hScroll += (hTarget - hScroll) * horizontalShare;
        }
        hScroll = std::max(hScroll, 0.0);
        moved = true;
    }
    return moved;
}

bool RunScrollCommand(const char* command, const char* text, int lineHeight, double& hTarget,
                      double& vTarget)
{
    if (StringEqualsNoCase(command, "HScroll")) {
        hTarget += ParseDecimal(text);
    } else if (StringEqualsNoCase(command, "VScroll")) {
        vTarget += ParseDecimal(text);
    } else if (StringEqualsNoCase(command, "VScrollLine")) {
        vTarget += static_cast<double>(ParseDecimal(text)) * lineHeight;
    } else {
        return false;
    }
    return true;
}
