/*
 * Gives the control tests a clock they move by hand and receivers that note the commands they are
 * sent. The fixture's constructor hooks its directory and FakeClock into process-wide state, and
 * its destructor unhooks both, so one test's setup does not leak into the next.
 */
#include "unit/gui/controls_fixture.h"

#include "command/command_result.h"
#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/message_dialog.h"

namespace {

double g_fakeSeconds = 0.0;

double FakeClock()
{
    return g_fakeSeconds;
}

}  // namespace

RecordingOwner::RecordingOwner(const char* name)
    : Widget(name, nullptr, 20, 20)
{
    // Pairs with the unregistering in the destructor, so g_commandSender does not keep a pointer
    // to a dead owner.
    g_commandSender.RegisterReceiver(this);
}

RecordingOwner::~RecordingOwner()
{
    g_commandSender.UnregisterReceiver(this);
}

char* RecordingOwner::HandleCommand(const char* sender, const char* command, const char*)
{
    m_received.push_back(std::string(sender) + ":" + command);
    return g_nothing;
}

CommandReceiver* RecordingDirectory::FindWidget(const char* name)
{
    return g_guiManager ? g_guiManager->GetWidgetByName(name) : nullptr;
}

void RecordingDirectory::RecordCommand(const char*, const char* object, const char* command,
                                       const char*)
{
    m_recorded.push_back(std::string(object) + ":" + command);
}

ControlsFixture::ControlsFixture()
{
    g_commandSender.SetWidgetDirectory(&m_directory);
    g_fakeSeconds = 100.0;
    SetHighResClockSourceForTesting(FakeClock);
    // Takes a first reading on the new source before Wait, so the jump to 100.0 does not mix with
    // the second that Wait adds.
    GetHighResTime();
    Wait(1.0);
    ClearMessageDialogAnswers();
}

ControlsFixture::~ControlsFixture()
{
    // m_directory dies with the fixture, so the global sender has to let go of it here.
    g_commandSender.SetWidgetDirectory(nullptr);
    SetHighResClockSourceForTesting(nullptr);
    ClearMessageDialogAnswers();
    g_releaseAssertsSilenced = false;
}

void ControlsFixture::Wait(double seconds)
{
    // Wait(1.25) takes steps of 0.5, 0.5 and 0.25 with a reading after each; zero or a negative
    // wait takes none.
    while (seconds > 0.0) {
        const double step = seconds < 0.5 ? seconds : 0.5;
        g_fakeSeconds += step;
        seconds -= step;
        GetHighResTime();
    }
}

void ControlsFixture::ClearScreen(Colour colour)
{
    m_windows->SetClipRect(0, 0, m_windows->m_width, m_windows->m_height);
    DrawFilledBox(0, 0, m_windows->m_width, m_windows->m_height, colour);
}

uint32_t ControlsFixture::Pixel(int x, int y)
{
    return g_backBuffer.GetPixel(x, y);
}

uint32_t ControlsFixture::Value(GuiColour::Index index)
{
    return PixelValue(g_guiManager->m_colours[index]);
}
