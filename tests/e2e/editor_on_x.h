#pragma once

#include "e2e/program_runner.h"
#include "e2e/x_server_fixture.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An editor on a private X server, driven with real key presses: the window opens at a known
// size, and the desktop's file chooser is a stand-in that notes how it was asked and answers
// the path a test writes (or cancels when it finds no answer).
class EditorOnX : public XServerFixture
{
protected:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;

    void SetUp() override;

    std::string Home() const { return m_appData.Path() + "/Scrivlet"; }
    std::map<std::string, std::string> Environment() const;

    // Starts the editor and waits until its window shows the title and its start-up scripts
    // have run. `extra` adds to the environment or changes it.
    std::unique_ptr<RunningProgram> Start(const std::vector<std::string>& arguments,
                                          const std::string& title,
                                          const std::map<std::string, std::string>& extra = {});

    // Alt+F4, then the editor ends within the patience with exit code 0.
    void Quit(RunningProgram& editor);

    // True once the window has this exact title; it is then the window keys are typed into.
    bool ShowsTitle(const std::string& title);
    void ExpectTitle(const std::string& title);

    // Waits for a message box (captioned "Scrivlet") and answers it with the key.
    void AnswerQuestion(const std::string& key);

    void Key(const std::string& key);
    void Type(const std::string& text);

    // How many pixels in the rows from `top` up to `bottom` show the colour (0x00RRGGBB).
    int CountPixels(uint32_t colour, int top = 0, int bottom = kHeight);

    // For a person to look at: SCRIVLET_SCREENSHOT_DIR names a folder for the pictures.
    void Snapshot(const std::string& name);

    TemporaryFolder m_appData;
    std::string m_window;
    const std::string m_chooserLog = m_appData.Path() + "/chooser.log";
    const std::string m_chooserAnswer = m_appData.Path() + "/chooser.answer";
};
