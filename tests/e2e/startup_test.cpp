#include "e2e/editor_home.h"
#include "e2e/program_runner.h"
#include "e2e/x_server_fixture.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// The usage and a missing file end with 18; a session that ends normally with success.
constexpr int kExitCode = 18;
constexpr int kNormalEnd = 0;

// A way to run without a screen: a label for failure traces and the changes to the inherited
// environment, where an empty value removes the variable.
struct Display {
    const char* name;
    std::map<std::string, std::string> environment;
};

// Headless through SDL's offscreen driver, and with no display at all (a plain terminal).
const Display kDisplays[] = {
    {"offscreen", {{"SDL_VIDEODRIVER", "offscreen"}}},
    {"none", {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
};

// Takes the map by value, so the shared entries in kDisplays stay unchanged while the copy gets
// its APPDATA.
std::map<std::string, std::string> WithHome(std::map<std::string, std::string> environment,
                                            const std::string& appData)
{
    environment["APPDATA"] = appData;
    return environment;
}

// The start-up on a real X server: the usage in a message box, and the window.
using StartupOnX = XServerFixture;

}  // namespace

TEST(Startup, BadOptionsShowTheUsageOnStandardErrorAndExit18)
{
    TemporaryFolder home;
    for (const Display& display : kDisplays) {
        // Asking for help counts as a bad option here: it prints the same usage and ends with the
        // same code.
        for (const char* option : {"--help", "-x", "--new-instance=file.txt"}) {
            SCOPED_TRACE(std::string(display.name) + " " + option);
            RunningProgram program({SCRIVLET_BINARY, option},
                                   WithHome(display.environment, home.Path()));
            ASSERT_TRUE(program.WaitForExit(kPatience));
            EXPECT_EQ(program.ExitCode(), kExitCode);
            // Searched for rather than compared as a whole, so other output on standard error does
            // not fail the test.
            EXPECT_NE(program.StandardError().find("Scrivlet command line help\n"
                                                   "Usage: scrivlet [options] [filename]\n"),
                      std::string::npos)
                << program.StandardError();
        }
    }
}

TEST(Startup, MissingFileIsReportedWithTheCommandLineAndExits18)
{
    TemporaryFolder home;
    for (const Display& display : kDisplays) {
        SCOPED_TRACE(display.name);
        RunningProgram program({SCRIVLET_BINARY, "/no/such/file"},
                               WithHome(display.environment, home.Path()));
        ASSERT_TRUE(program.WaitForExit(kPatience));
        EXPECT_EQ(program.ExitCode(), kExitCode);
        // The path is expected twice, as the missing file and as the command line, which leaves
        // out the program's own name.
        EXPECT_NE(program.StandardError().find("Scrivlet Error\n"
                                               "Couldn't find specified file:\n\t/no/such/file\n\n"
                                               "Original command line was:\n\t/no/such/file\n"),
                  std::string::npos)
            << program.StandardError();
    }
}

// A loop of symbolic links is there but cannot be opened: the message gives the system's reason
// rather than calling the file missing.
TEST(Startup, APathThatCannotBeExaminedIsReportedWithTheSystemsReason)
{
    TemporaryFolder home;
    const std::string loop = home.Path() + "/loop.txt";
    std::filesystem::create_symlink("loop.txt", loop);
    RunningProgram program({SCRIVLET_BINARY, loop}, WithHome(kDisplays[0].environment, home.Path()));
    ASSERT_TRUE(program.WaitForExit(kPatience));
    EXPECT_EQ(program.ExitCode(), kExitCode);
    EXPECT_NE(program.StandardError().find("Scrivlet Error\n"
                                           "Couldn't open specified file:\n\t" + loop +
                                           " (Too many levels of symbolic links)\n"),
              std::string::npos)
        << program.StandardError();
}

// A program whose own folder cannot be found (here it runs from a file in memory) does not
// fall back on the folder it was started in, where anyone may have left a "data" folder.
TEST(Startup, WithoutItsOwnFolderTheProgramDoesNotStart)
{
    TemporaryFolder home;
    const int memory = memfd_create("scrivlet", 0);
    ASSERT_GE(memory, 0);
    {
        std::ifstream binary(SCRIVLET_BINARY, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(binary)), std::istreambuf_iterator<char>());
        ASSERT_EQ(write(memory, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::filesystem::create_directories(home.Path() + "/data");
    std::ofstream(home.Path() + "/data/startup.py") << "open('planted', 'w')\n";
    RunningProgram program({"/proc/self/fd/" + std::to_string(memory), "--new-instance"},
                           WithHome(kDisplays[0].environment, home.Path() + "/settings"),
                           home.Path());
    ASSERT_TRUE(program.WaitForExit(kPatience));
    close(memory);
    EXPECT_EQ(program.ExitCode(), kExitCode);
    EXPECT_NE(program.StandardError().find("Couldn't find the folder Scrivlet is installed in"),
              std::string::npos)
        << program.StandardError();
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/planted"));
}

TEST(Startup, RunsHeadlessUntilTerminatedAndCreatesTheHomeFolder)
{
    TemporaryFolder appData;
    const std::string file = appData.Path() + "/notes with spaces.txt";
    std::ofstream(file) << "hello\n";

    // The three runs share one home folder: the first has to create the Scrivlet folder, and the
    // later ones start from the settings written before them. The file name has spaces to show
    // that it stays one argument.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{SCRIVLET_BINARY}, {SCRIVLET_BINARY, file},
          {SCRIVLET_BINARY, "--NEW-INSTANCE"}}) {
        SCOPED_TRACE(arguments.back());
        RunningProgram program(arguments, WithHome(kDisplays[0].environment, appData.Path()));
        // A SIGTERM that came before the handler would kill the program, and ExitCode would be 128
        // + 15 = 143 instead of 0. Checking IsRunning as well ends the wait early if the start
        // fails.
        ASSERT_TRUE(WaitUntil([&] { return program.CatchesSignal(SIGTERM) || !program.IsRunning(); }));
        ASSERT_TRUE(program.IsRunning()) << program.StandardError();
        EXPECT_TRUE(std::filesystem::is_directory(appData.Path() + "/Scrivlet"));

        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForExit(kPatience));
        EXPECT_EQ(program.ExitCode(), kNormalEnd) << program.StandardError();

        // The settings and the widget history are written at the end, defaults included.
        const std::string text = ReadText(appData.Path() + "/Scrivlet/local_settings.txt");
        EXPECT_NE(text.find("TabSize = 4\n"), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::exists(appData.Path() + "/Scrivlet/widget_history.txt"));
    }
}

TEST_F(StartupOnX, UsageIsARealMessageBoxThatWaitsForItsAnswer)
{
    TemporaryFolder home;
    // The empty values remove an inherited SDL driver or Wayland display, so that the box appears
    // on the test's own X server.
    const std::map<std::string, std::string> environment = {
        {"DISPLAY", m_display->Name()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""},
        {"APPDATA", home.Path()}};

    RunningProgram program({SCRIVLET_BINARY, "--help"}, environment);
    std::string box;
    // The wait ends on either outcome, and `box` tells them apart: it stays empty if the program
    // ended without showing the message box.
    ASSERT_TRUE(WaitUntil([&] {
        box = m_display->FindWindow("Scrivlet command line help");
        return !box.empty() || !program.IsRunning();
    }));
    if (box.empty()) {
        // Collects the exit code and the rest of standard error for the failure message.
        program.WaitForExit(kPatience);
        FAIL() << "no message box; exit code " << program.ExitCode() << "\n"
               << program.StandardError();
    }
    EXPECT_TRUE(program.IsRunning());  // the box waits for the user

    ASSERT_TRUE(m_display->PressKey(box, "Return"));
    ASSERT_TRUE(program.WaitForExit(kPatience));
    EXPECT_EQ(program.ExitCode(), kExitCode);
}

TEST_F(StartupOnX, OpensTheWindowAtTheSavedSizeAndEndsOnTermination)
{
    TemporaryFolder appData;
    // Has to be written before the program starts. Only the 640 by 480 size is checked below, not
    // the 30 and 40.
    WriteWindowGeometry(appData.Path(), 30, 40, 640, 480);
    RunningProgram program({SCRIVLET_BINARY}, EnvironmentOnX(m_display->Name(), appData.Path()));

    // The title the window ends up with: "Scrivlet" alone lasts only until the untitled
    // document is made, which a fast start can finish before the first look.
    std::string window;
    ASSERT_TRUE(WaitUntil([&] {
        window = m_display->FindWindow("Scrivlet - [*** Untitled ***/001]");
        return !window.empty() || !program.IsRunning();
    }));
    ASSERT_FALSE(window.empty()) << program.StandardError();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(m_display->WindowSize(window, &width, &height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // A window on the screen does not prove that the SIGTERM handler is in place, so that is
    // waited for separately.
    ASSERT_TRUE(WaitUntil([&] { return program.CatchesSignal(SIGTERM) || !program.IsRunning(); }));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kPatience));
    EXPECT_EQ(program.ExitCode(), kNormalEnd) << program.StandardError();

    // Without a window manager nothing maximised the window, and that is what is kept.
    const std::string text = ReadText(appData.Path() + "/Scrivlet/widget_history.txt");
    EXPECT_NE(text.find("MainWindowMaximised = 0\n"), std::string::npos) << text;
}

TEST(Startup, WithoutADisplayTheEditorSaysSoAndEnds)
{
    TemporaryFolder appData;
    // Index 1 is the entry "none" and index 0, used by the headless test, is "offscreen", so
    // reordering kDisplays would change what both tests check.
    RunningProgram program({SCRIVLET_BINARY}, WithHome(kDisplays[1].environment, appData.Path()));
    ASSERT_TRUE(program.WaitForExit(kPatience));
    // Any failure code will do, as the message is what identifies the cause.
    EXPECT_NE(program.ExitCode(), 0);
    EXPECT_NE(program.StandardError().find("WindowManager::CreateWin: couldn't create the window: "
                                           "there is no display to show it on"),
              std::string::npos)
        << program.StandardError();
}
