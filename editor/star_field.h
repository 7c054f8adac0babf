#pragma once

#include "platform/colour.h"

// Stars flying towards the viewer over a rectangle, each a 3 x 3 square that brightens as it
// nears. The stars are made on first use and shared by every view for the rest of the run;
// each call draws them and moves them on by `frameTime` seconds.
void DrawStarField(int left, int top, int width, int height, const Colour& background,
                   double frameTime);
