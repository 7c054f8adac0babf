#include "e2e/editor_home.h"
#include "e2e/program_runner.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// A session that ends normally ends with success.
constexpr int kExitCode = 0;

// Headless editors sharing one home folder, which also holds the files they open.
class OpenFiles : public testing::Test
{
protected:
    OpenFiles()
    {
        std::ofstream(m_first) << "first\n";
        std::ofstream(m_second) << "second\n";
    }

    std::map<std::string, std::string> Environment() const
    {
        return {{"SDL_VIDEODRIVER", "offscreen"},
                {"APPDATA", m_appData.Path()},
                {"XDG_RUNTIME_DIR", ""}};
    }

    std::string Home() const { return m_appData.Path() + "/Scrivlet"; }

    std::unique_ptr<RunningProgram> Start(const std::vector<std::string>& arguments)
    {
        std::filesystem::remove(Home() + "/scrivlet.socket");
        auto program = std::make_unique<RunningProgram>(arguments, Environment());
        EXPECT_TRUE(WaitUntil([&] {
            return (program->CatchesSignal(SIGTERM) &&
                    std::filesystem::exists(Home() + "/scrivlet.socket")) ||
                   !program->IsRunning();
        }));
        EXPECT_TRUE(program->IsRunning()) << program->StandardError();
        return program;
    }

    void Quit(RunningProgram& program)
    {
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.WaitForExit(kPatience));
        EXPECT_EQ(program.ExitCode(), kExitCode) << program.StandardError();
    }

    TemporaryFolder m_appData;
    const std::string m_first = m_appData.Path() + "/first.txt";
    const std::string m_second = m_appData.Path() + "/second file.txt";
};

}  // namespace

TEST_F(OpenFiles, FilesFromTheCommandLineAndAHandOverAreOpenAgainAfterARestart)
{
    const std::string list = Home() + "/opened_files.prj";
    {
        std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, m_first});
        EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == m_first + ", 0\n"; }))
            << ReadText(list);
        RunningProgram second({SCRIVLET_BINARY, m_second}, Environment());
        ASSERT_TRUE(second.WaitForExit(kPatience));
        EXPECT_EQ(second.ExitCode(), 0);
        // The running editor opened it and made it the current document.
        EXPECT_TRUE(WaitUntil([&] {
            return ReadText(list) == m_first + ", 0\n" + m_second + ", 0\n";
        })) << ReadText(list);
        Quit(*editor);
    }
    std::filesystem::remove(list);
    {
        // Without a file, the previous run's files come back in the same order; quitting
        // writes them again. The hand-over socket is there before the files are restored:
        // the comment, which the editor does not write back, shows when it has read them.
        const std::string previous = m_first + ", 0\n" + m_second + ", 0\n";
        std::ofstream(list) << "# the previous run\n" << previous;
        std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY});
        EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == previous; })) << ReadText(list);
        std::filesystem::remove(list);
        Quit(*editor);
        EXPECT_EQ(ReadText(list), m_first + ", 0\n" + m_second + ", 0\n");
    }
}

TEST_F(OpenFiles, EveryArgumentIsAFileWhetherOpenedHereOrHandedOver)
{
    const std::string list = Home() + "/opened_files.prj";
    const std::string third = m_appData.Path() + "/third.txt";
    const std::string fourth = m_appData.Path() + "/fourth.txt";
    std::ofstream(third) << "third\n";
    std::ofstream(fourth) << "fourth\n";

    // A new instance opens the files named with it, each argument one name, spaces and all.
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, "--new-instance", m_first, m_second});
    EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == m_first + ", 0\n" + m_second + ", 0\n"; }))
        << ReadText(list);

    // A second start hands every one of its files over, "--" ending its options, and ends with
    // the editor's answer.
    RunningProgram second({SCRIVLET_BINARY, "--", third, fourth}, Environment());
    ASSERT_TRUE(second.WaitForExit(kPatience));
    EXPECT_EQ(second.ExitCode(), 0) << second.StandardError();
    const std::string all =
        m_first + ", 0\n" + m_second + ", 0\n" + third + ", 0\n" + fourth + ", 0\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == all; })) << ReadText(list);

    // The editor was asked to end and did so normally: the caller reads success.
    Quit(*editor);
}

// Opening a FIFO waited for a writer that never came: start-up hung, and later starts timed out
// on the hand-over. Named on the command line or in the list of the previous run, it is left
// out, and the files after it open and the editor takes hand-overs.
TEST_F(OpenFiles, AFifoOnTheCommandLineOrInTheListIsLeftOutAndTheEditorGoesOn)
{
    const std::string list = Home() + "/opened_files.prj";
    const std::string fifo = m_appData.Path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY, fifo, m_first});
        EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == m_first + ", 0\n"; }))
            << ReadText(list);
        RunningProgram second({SCRIVLET_BINARY, m_second}, Environment());
        ASSERT_TRUE(second.WaitForExit(kPatience));
        EXPECT_EQ(second.ExitCode(), 0) << second.StandardError();
        Quit(*editor);
    }
    {
        std::ofstream(list) << fifo << ", 0\n" << m_second << ", 0\n";
        std::unique_ptr<RunningProgram> editor = Start({SCRIVLET_BINARY});
        EXPECT_TRUE(WaitUntil([&] { return ReadText(list) == m_second + ", 0\n"; }))
            << ReadText(list);
        RunningProgram second({SCRIVLET_BINARY, m_first}, Environment());
        ASSERT_TRUE(second.WaitForExit(kPatience));
        EXPECT_EQ(second.ExitCode(), 0) << second.StandardError();
        Quit(*editor);
        EXPECT_EQ(ReadText(list), m_second + ", 0\n" + m_first + ", 0\n");
    }
}
