#pragma once

#include "support/gui_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

// A panel that owns controls in the tests: the router finds it by name, and it notes every
// command it is sent as "sender:command".
class RecordingOwner : public Widget
{
public:
    explicit RecordingOwner(const char* name);
    ~RecordingOwner() override;

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;

    std::vector<std::string> m_received;
};

// The router's view of the tree as the main layout gives it: widgets through the GuiManager,
// and a command history that notes every command as "object:command".
class RecordingDirectory : public WidgetDirectory, public CommandRecorder
{
public:
    CommandReceiver* FindWidget(const char* name) override;
    CommandRecorder* FindCommandHistory() override { return this; }
    void RecordCommand(const char* sender, const char* object, const char* command,
                       const char* arguments) override;

    std::vector<std::string> m_recorded;
};

// The GUI fixture on a clock the test moves by hand, starting one second in so that the first
// press is not a double click.
class ControlsFixture : public GuiFixture
{
protected:
    ControlsFixture();
    ~ControlsFixture() override;

    // Moves the clock on in half-second steps (the clock swallows longer gaps).
    void Wait(double seconds);

    // Fills the back buffer with `colour` under a clip of the whole window.
    void ClearScreen(Colour colour);
    static uint32_t Pixel(int x, int y);
    static uint32_t Value(GuiColour::Index index);

    RecordingDirectory m_directory;
};
