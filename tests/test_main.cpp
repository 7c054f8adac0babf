#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No test may ever wait for a person: message boxes and windows stay off screen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Fatal assertions and warnings come up as message boxes, which tests answer from a queue.
    ReportDiagnosticsInMessageBoxes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
