/*
 * Checks for the X tools before starting a server, and fails the test if no display number came
 * back.
 */
#include "e2e/x_server_fixture.h"

void XServerFixture::SetUp()
{
    if (!VirtualDisplay::IsAvailable()) {
        GTEST_SKIP() << "Xvfb, xdotool or xwininfo missing: run tools/install-deps.sh";
    }
    m_display = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(m_display->IsRunning());
}
