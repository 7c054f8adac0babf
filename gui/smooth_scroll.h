#pragma once

// Scrolled views show offsets that move towards their targets by a share of the distance that
// grows with the frame time: vertically in at most six steps a frame, horizontally in three.
// The share per step is at most the whole distance: a larger one would overshoot further every
// step, and a fast "ScrollRate" would fling the view away. A rate below 0.1 jumps at once.
// `rate` is the "ScrollRate" setting times 3. Returns whether an offset moved, so that the view
// asks for the next frames.
bool SmoothScroll(double& vScroll, double vTarget, double& hScroll, double hTarget, double rate,
                  double frameTime);

// The scroll commands every scrolled view takes: "HScroll" and "VScroll" move a target by the
// pixels in `text`, "VScrollLine" by that many lines. False for any other command.
bool RunScrollCommand(const char* command, const char* text, int lineHeight, double& hTarget,
                      double& vTarget);
