/*
 * Stores commands as copied steps and replays them through the router, so playback takes the same
 * path as the original commands. Recording and playing share m_steps, and Play refuses to start
 * while m_recording is set.
 */
#include "command/macro_recorder.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "lib/string_utils.h"

void MacroRecorder::ToggleRecording()
{
    if (m_recording) {
        m_recording = false;
    } else {
        m_steps.clear();
        m_recording = true;
    }
}

void MacroRecorder::Record(const char* sender, const char* object, const char* command,
                           const char* arguments, uint8_t keyModifiers)
{
    if (!m_recording || StringEqualsNoCase(command, "ToggleMacroRecording") ||
        StringEqualsNoCase(command, "PlayMacro") || StringEqualsNoCase(object, "MenuBar")) {
        return;
    }
    // Null arguments stay distinct from an empty string, so the replay hands the receiver null
    // again.
    m_steps.push_back(Step{sender, object, command,
                           arguments ? std::optional<std::string>(arguments) : std::nullopt,
                           keyModifiers});
}

void MacroRecorder::Play()
{
    if (m_recording || m_playing || m_steps.empty()) {
        return;
    }
    // Set before the first command goes out, since any receiver reached from here on could call
    // Play again.
    m_playing = true;
    SendCommandAndDiscard("CommandHistory", "CurrentDoc", "StartUndoGroup", nullptr);
    // A step that starts a new recording empties the macro while its receiver still reads the
    // texts it was given: they are copies, held to the end.
    const std::vector<Step> steps = m_steps;
    for (const Step& step : steps) {
        DeleteCommandResult(g_commandSender.SendKeyCommand(
            step.m_keyModifiers, step.m_sender.c_str(), step.m_object.c_str(),
            step.m_command.c_str(), step.m_arguments ? step.m_arguments->c_str() : nullptr));
    }
    SendCommandAndDiscard("CommandHistory", "CurrentDoc", "EndUndoGroup", nullptr);
    m_playing = false;
}
