#include "e2e/program_runner.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"
#include "system/single_instance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>
#include <thread>

namespace {

// A session that ends normally ends with success.
constexpr int kExitCode = 0;

class HandOver : public testing::Test
{
protected:
    HandOver()
    {
        std::ofstream(m_file) << "hello\n";
    }

    // Headless editors sharing one home folder; without a runtime folder their socket lies in
    // the home folder.
    std::map<std::string, std::string> Environment() const
    {
        return {{"SDL_VIDEODRIVER", "offscreen"},
                {"APPDATA", m_appData.Path()},
                {"XDG_RUNTIME_DIR", ""}};
    }

    std::string SocketPath() const { return m_appData.Path() + "/Scrivlet/scrivlet.socket"; }

    // Starts an editor and waits until it takes hand-overs.
    std::unique_ptr<RunningProgram> StartListeningEditor(const std::vector<std::string>& arguments)
    {
        std::filesystem::remove(SocketPath());
        auto program = std::make_unique<RunningProgram>(arguments, Environment());
        EXPECT_TRUE(WaitUntil([&] {
            return (program->CatchesSignal(SIGTERM) && std::filesystem::exists(SocketPath())) ||
                   !program->IsRunning();
        }));
        EXPECT_TRUE(program->IsRunning()) << program->StandardError();
        return program;
    }

    // Whether a connection to the socket is taken (it is refused on a stale socket).
    bool SomeoneListens() const
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
        const bool taken = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return taken;
    }

    // A second start with the file, as from a file manager; its exit code.
    int HandOverTheFile()
    {
        RunningProgram second({SCRIVLET_BINARY, m_file}, Environment());
        if (!second.WaitForExit(kPatience)) {
            second.Signal(SIGKILL);
            second.WaitForExit(kPatience);
            ADD_FAILURE() << "the second start did not end: " << second.StandardError();
            return -1;
        }
        return second.ExitCode();
    }

    TemporaryFolder m_appData;
    const std::string m_file = m_appData.Path() + "/notes with spaces.txt";
};

}  // namespace

TEST_F(HandOver, ASecondStartHandsItsFileOverAndEndsWithTheAnswer)
{
    std::unique_ptr<RunningProgram> first = StartListeningEditor({SCRIVLET_BINARY});
    EXPECT_EQ(HandOverTheFile(), 0);
    EXPECT_TRUE(first->IsRunning());

    // A new instance runs beside it without taking its socket, even when it ends.
    {
        RunningProgram separate({SCRIVLET_BINARY, "--new-instance"}, Environment());
        ASSERT_TRUE(WaitUntil([&] { return separate.CatchesSignal(SIGTERM) || !separate.IsRunning(); }));
        ASSERT_TRUE(separate.IsRunning()) << separate.StandardError();
        separate.Signal(SIGTERM);
        ASSERT_TRUE(separate.WaitForExit(kPatience));
        EXPECT_EQ(separate.ExitCode(), kExitCode);
    }
    EXPECT_EQ(HandOverTheFile(), 0);

    first->Signal(SIGTERM);
    ASSERT_TRUE(first->WaitForExit(kPatience));
    EXPECT_EQ(first->ExitCode(), kExitCode);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

TEST_F(HandOver, ASocketLeftByACrashedEditorDoesNotStopTheNextStart)
{
    std::unique_ptr<RunningProgram> crashed = StartListeningEditor({SCRIVLET_BINARY});
    crashed->Signal(SIGKILL);
    ASSERT_TRUE(crashed->WaitForExit(kPatience));
    ASSERT_FALSE(SomeoneListens());

    // The next start with a file finds nobody answering, runs itself and takes over the socket.
    RunningProgram next({SCRIVLET_BINARY, m_file}, Environment());
    ASSERT_TRUE(WaitUntil([&] { return SomeoneListens() || !next.IsRunning(); }));
    ASSERT_TRUE(next.IsRunning()) << next.StandardError();
    EXPECT_EQ(HandOverTheFile(), 0);

    next.Signal(SIGTERM);
    ASSERT_TRUE(next.WaitForExit(kPatience));
    EXPECT_EQ(next.ExitCode(), kExitCode) << next.StandardError();
}

TEST_F(HandOver, ThreeStartsAtTheSameMomentLeaveOneEditorWithEveryFile)
{
    std::vector<std::string> files;
    std::vector<std::unique_ptr<RunningProgram>> starts;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        files.push_back(m_appData.Path() + "/" + name);
        std::ofstream(files.back()) << name << "\n";
    }
    for (const std::string& file : files) {
        starts.push_back(std::make_unique<RunningProgram>(
            std::vector<std::string>{SCRIVLET_BINARY, file}, Environment()));
    }
    const auto running = [&] {
        int count = 0;
        for (const auto& start : starts) {
            count += start->IsRunning() ? 1 : 0;
        }
        return count;
    };
    // Two hand their files over and end; one is the editor, and takes them.
    ASSERT_TRUE(WaitUntil([&] { return running() == 1; })) << running() << " editors run";
    RunningProgram* editor = nullptr;
    for (const auto& start : starts) {
        if (start->IsRunning()) {
            editor = start.get();
        } else {
            EXPECT_EQ(start->ExitCode(), 0) << start->StandardError();
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return editor->CatchesSignal(SIGTERM); }));
    editor->Signal(SIGTERM);
    ASSERT_TRUE(editor->WaitForExit(kPatience));
    EXPECT_EQ(editor->ExitCode(), kExitCode) << editor->StandardError();
    std::ifstream list(m_appData.Path() + "/Scrivlet/opened_files.prj");
    const std::string opened((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    for (const std::string& file : files) {
        EXPECT_NE(opened.find(file), std::string::npos) << opened;
    }
}

// An idle editor sleeps in the window's event wait: a start that knocks must wake it at once,
// not at its next idle frame up to 200 ms later.
TEST_F(HandOver, AnIdleEditorAnswersAHandOverAtOnce)
{
    std::unique_ptr<RunningProgram> editor = StartListeningEditor({SCRIVLET_BINARY});
    std::vector<std::chrono::steady_clock::duration> waits;
    for (int i = 0; i < 9; ++i) {
        // Idle again by then; the odd steps spread the knocks over the idle frames' period, so
        // that a wake-up by that frame alone would make some of them wait long.
        std::this_thread::sleep_for(std::chrono::milliseconds(400 + 23 * i));
        const auto before = std::chrono::steady_clock::now();
        int reply = -1;
        ASSERT_EQ(HandOverToRunningInstance(SocketPath(), m_file, &reply),
                  HandOverOutcome::Answered);
        waits.push_back(std::chrono::steady_clock::now() - before);
        EXPECT_EQ(reply, 0);
    }
    std::sort(waits.begin(), waits.end());
    EXPECT_LT(waits[waits.size() / 2], std::chrono::milliseconds(40))
        << std::chrono::duration_cast<std::chrono::milliseconds>(waits[waits.size() / 2]).count()
        << " ms";

    editor->Signal(SIGTERM);
    ASSERT_TRUE(editor->WaitForExit(kPatience));
    EXPECT_EQ(editor->ExitCode(), kExitCode) << editor->StandardError();
}
