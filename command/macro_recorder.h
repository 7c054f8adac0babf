#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The macro: while recording, the commands the router delivers are kept as steps; playing sends
// them through the router again with the sender names and key modifiers they were recorded
// with, bracketed by an undo group in the current document, so a step does the same whatever
// keys are held while it plays.
class MacroRecorder
{
public:
    // Ends the recording, or starts a new one in place of the last macro.
    void ToggleRecording();

    // Keeps the command as a step while recording. Opening a menu and typing its item's
    // letter are not steps: the chosen item's command is recorded by itself, and replaying the
    // navigation would run it twice (or, for the menu's own "Record Macro", start a recording
    // in the middle of playback). Neither are the recorder's own commands.
    void Record(const char* sender, const char* object, const char* command,
                const char* arguments, uint8_t keyModifiers);

    // Does nothing while recording, with no macro, or from inside a playback (a step whose
    // receiver plays the macro would otherwise replay it without end).
    void Play();

    bool IsRecording() const { return m_recording; }
    int Length() const { return static_cast<int>(m_steps.size()); }

private:
    struct Step {
        std::string m_sender;
        std::string m_object;
        std::string m_command;
        std::optional<std::string> m_arguments;
        // The modifier keys of the key press that sent it, if a key did (KeyModifier bits).
        uint8_t m_keyModifiers = 0;
    };

    std::vector<Step> m_steps;
    bool m_recording = false;
    bool m_playing = false;
};
