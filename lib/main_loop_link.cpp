/*
 * Forwards each request to the link installed last, held in one pointer shared by the functions
 * here; with none installed, requests are dropped. Installations nest like a stack, so they must
 * end in reverse order of their making.
 */
#include "lib/main_loop_link.h"

double g_advanceTime = 0.0;

namespace {

MainLoopLink* g_installedLink = nullptr;

}  // namespace

MainLoopLinkInstallation::MainLoopLinkInstallation(MainLoopLink& link)
    : m_previous(g_installedLink)
{
    g_installedLink = &link;
}

MainLoopLinkInstallation::~MainLoopLinkInstallation()
{
    // Null again once the outermost installation ends.
    g_installedLink = m_previous;
}

void RequestFrames()
{
    if (g_installedLink) {
        g_installedLink->RequestFrames();
    }
}

void RequestFrameAt(double time)
{
    if (g_installedLink) {
        g_installedLink->RequestFrameAt(time);
    }
}

void RequestBlinkAt(double time, int x, int y, int width, int height)
{
    if (g_installedLink) {
        g_installedLink->RequestBlinkAt(time, x, y, width, height);
    }
}

bool RunNestedLoopPass()
{
    if (!g_installedLink) {
        return false;
    }
    g_installedLink->RunNestedPass();
    return true;
}
