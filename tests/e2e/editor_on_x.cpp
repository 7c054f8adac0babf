/*
 * Runs an editor inside a private X server and drives it from outside, through its window and its
 * files. SetUp must come first: it writes the window geometry and the file chooser script that
 * Environment later puts on the PATH. Start then launches the program and, by waiting for its
 * title, fills in m_window, the window that key presses, typing and screen reads go to. ShowsTitle
 * moves m_window on whenever a title matches.
 */
#include "e2e/editor_on_x.h"

#include "e2e/editor_home.h"
#include "e2e/screen_reader.h"
#include "support/wait_until.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

void EditorOnX::SetUp()
{
    XServerFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    WriteWindowGeometry(m_appData.Path(), 0, 0, kWidth, kHeight);

    std::filesystem::create_directories(m_appData.Path() + "/bin");
    const std::string chooser = m_appData.Path() + "/bin/zenity";
    // The script appends its arguments as one line to the log, then exits with 1 if the answer
    // file is missing or empty, and otherwise prints that file.
    std::ofstream(chooser) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << m_chooserLog
                           << "'\n[ -s '" << m_chooserAnswer << "' ] || exit 1\ncat '"
                           << m_chooserAnswer << "'\n";
    chmod(chooser.c_str(), 0755);
}

std::map<std::string, std::string> EditorOnX::Environment() const
{
    std::map<std::string, std::string> environment =
        EnvironmentOnX(m_display->Name(), m_appData.Path());
    environment["XDG_RUNTIME_DIR"] = "";
    // The bin folder comes first so that its zenity is found before one in /usr/bin.
    environment["PATH"] = m_appData.Path() + "/bin:/usr/bin:/bin";
    return environment;
}

std::unique_ptr<RunningProgram> EditorOnX::Start(const std::vector<std::string>& arguments,
                                                 const std::string& title,
                                                 const std::map<std::string, std::string>& extra)
{
    std::map<std::string, std::string> environment = Environment();
    for (const auto& [name, value] : extra) {
        environment[name] = value;
    }
    auto program = std::make_unique<RunningProgram>(arguments, environment);
    // A program that has ended also ends the wait, so an early crash does not use up the whole
    // patience; the IsRunning check below reports it.
    EXPECT_TRUE(WaitUntil([&] { return ShowsTitle(title) || !program->IsRunning(); }))
        << program->StandardError();
    // Python starts just after the first frames; keys typed meanwhile would all reach one
    // frame at its end, so typing waits for the start-up scripts to have run.
    EXPECT_TRUE(WaitUntil([&] {
        return program->HasWrittenToStandardError("Python startup time") || !program->IsRunning();
    })) << program->StandardError();
    EXPECT_TRUE(program->IsRunning()) << program->StandardError();
    return program;
}

void EditorOnX::Quit(RunningProgram& editor)
{
    Key("alt+F4");
    const bool ended = editor.WaitForExit(kPatience);
    if (!ended) {
        Snapshot("still_running");
    }
    ASSERT_TRUE(ended) << "still running after Alt+F4";
    EXPECT_EQ(editor.ExitCode(), 0) << editor.StandardError();
}

bool EditorOnX::ShowsTitle(const std::string& title)
{
    const std::string window = m_display->FindWindow(title);
    // Without a match m_window keeps its last value, so polling for a title never clears it.
    if (!window.empty()) {
        m_window = window;
    }
    return !window.empty();
}

void EditorOnX::ExpectTitle(const std::string& title)
{
    EXPECT_TRUE(WaitUntil([&] { return ShowsTitle(title); })) << "title " << title;
}

void EditorOnX::AnswerQuestion(const std::string& key)
{
    std::string question;
    ASSERT_TRUE(WaitUntil([&] {
        question = m_display->FindWindow("Scrivlet");
        return !question.empty() && question != m_window;
    })) << "no question asked";
    EXPECT_TRUE(m_display->PressKey(question, key));
    int width = 0;
    int height = 0;
    // The size can no longer be read once the question's window is gone.
    EXPECT_TRUE(WaitUntil([&] { return !m_display->WindowSize(question, &width, &height); }))
        << "the question stays after " << key;
}

void EditorOnX::Key(const std::string& key)
{
    EXPECT_TRUE(m_display->PressKey(m_window, key)) << key;
}

void EditorOnX::Type(const std::string& text)
{
    EXPECT_TRUE(m_display->TypeText(m_window, text));
}

int EditorOnX::CountPixels(uint32_t colour, int top, int bottom)
{
    const std::vector<uint32_t> screen =
        ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
    // With -1 for an unreadable screen, neither a test for 0 nor one for more than 0 passes by
    // mistake.
    if (screen.empty()) {
        return -1;
    }
    // Pixels lie row by row: rows 570 to 600 are indexes 513000 up to, not including, 540000.
    return static_cast<int>(std::count(screen.begin() + static_cast<ptrdiff_t>(top) * kWidth,
                                       screen.begin() + static_cast<ptrdiff_t>(bottom) * kWidth,
                                       colour));
}

void EditorOnX::Snapshot(const std::string& name)
{
    if (const char* folder = getenv("SCRIVLET_SCREENSHOT_DIR")) {
        SavePicture(std::string(folder) + "/" + name + ".ppm",
                    ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight), kWidth,
                    kHeight);
    }
}
