#pragma once

#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "support/gui_fixture.h"

// A GuiFixture whose clock moves only a frame at a time, so that a test decides what is a
// click, a double click or a held button, and how long each frame lasts (g_advanceTime).
class PacedGuiFixture : public GuiFixture
{
protected:
    PacedGuiFixture()
    {
        s_seconds = 0.0;
        SetHighResClockSourceForTesting(Clock);
        GetHighResTime();
        // The input manager's last click is at the clock's start; the first one here must not
        // pair with it into a double click.
        s_seconds = 0.5;
        GetHighResTime();
    }

    ~PacedGuiFixture() override
    {
        m_gui->m_root = nullptr;
        m_gui->m_focus = nullptr;
        SetHighResClockSourceForTesting(nullptr);
        g_advanceTime = 0.0;
    }

    // One frame that lasted `seconds`, at most one: the clock swallows longer gaps between
    // two readings, so every step reads it.
    void Step(double seconds = 0.3, bool render = false)
    {
        s_seconds += seconds;
        GetHighResTime();
        g_advanceTime = seconds;
        Frame(render);
    }

    // A single click: press, a frame, release, a frame.
    void Click(int x, int y)
    {
        PressLeft(x, y);
        Step();
        ReleaseLeft();
        Step();
    }

    // The GuiManager lays the root out in the window less a 4-pixel margin every frame, at
    // (4, 4, 792, 592), and advances and draws it. The fixture lets go of it at the end.
    void SetRoot(Widget& root) { m_gui->m_root = &root; }

private:
    static double Clock() { return s_seconds; }
    static inline double s_seconds = 0.0;
};
