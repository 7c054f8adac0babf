#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No test may ever wait for a person: message boxes and windows stay off screen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
