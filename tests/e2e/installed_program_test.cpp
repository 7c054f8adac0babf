#include "e2e/editor_home.h"
#include "e2e/program_runner.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// The editor as "cmake --install" lays it out under /usr, in a temporary DESTDIR.

namespace {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, count);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    const std::string bytes = ReadText(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return {0, 0};
    }
    const auto word = [&](size_t at) {
        unsigned value = 0;
        for (size_t i = at; i < at + 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        }
        return value;
    };
    return {word(16), word(20)};
}

class InstalledProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        const CommandResult install =
            RunCommand("DESTDIR=" + Quoted(m_root.Path()) + " " + Quoted(CMAKE_COMMAND) +
                       " --install " + Quoted(SCRIVLET_BUILD_DIR) + " --prefix /usr");
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }

    std::string Installed(const std::string& path) const { return m_root.Path() + "/usr/" + path; }

    // Runs a checker over an installed file; a checker that is missing names its package.
    void ExpectAccepted(const std::string& checker, const std::string& arguments,
                        const std::string& package)
    {
        const CommandResult found = RunCommand("command -v " + checker);
        ASSERT_EQ(found.exitCode, 0) << checker << " is missing: install " << package;
        const CommandResult result = RunCommand(checker + " " + arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("warning"), std::string::npos) << result.output;
    }

    TemporaryFolder m_root;
};

}  // namespace

// Started through the link in bin/, from a folder of the user's, the editor finds its shipped
// files beside its real executable, opens the file named relative to the user's folder and
// runs nothing from that folder.
TEST_F(InstalledProgram, StartsThroughTheLinkFromAnotherFolderAndOpensARelativeName)
{
    ASSERT_TRUE(std::filesystem::is_symlink(Installed("bin/scrivlet")));
    TemporaryFolder appData;
    TemporaryFolder user;
    std::ofstream(user.Path() + "/notes.txt") << "hello\n";
    // What a start-up that looked in the current folder would run.
    const std::string trap = user.Path() + "/ran-from-the-current-folder";
    std::filesystem::create_directory(user.Path() + "/data");
    std::ofstream(user.Path() + "/data/startup.py") << "open(" << Quoted(trap) << ", 'w')\n";

    RunningProgram program({Installed("bin/scrivlet"), "notes.txt"},
                           {{"SDL_VIDEODRIVER", "offscreen"}, {"APPDATA", appData.Path()},
                            {"XDG_RUNTIME_DIR", ""}},
                           user.Path());
    const std::string list = appData.Path() + "/Scrivlet/opened_files.prj";
    EXPECT_TRUE(WaitUntil([&] {
        return ReadText(list) == user.Path() + "/notes.txt, 0\n" || !program.IsRunning();
    })) << ReadText(list);
    ASSERT_TRUE(program.IsRunning()) << program.StandardError();
    ASSERT_TRUE(WaitUntil([&] { return program.CatchesSignal(SIGTERM); }));

    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kPatience));
    EXPECT_EQ(program.ExitCode(), 0) << program.StandardError();
    EXPECT_EQ(ReadText(list), user.Path() + "/notes.txt, 0\n");
    EXPECT_FALSE(std::filesystem::exists(trap));
}

// Packaging tools ask for the version where no home folder can be found.
TEST_F(InstalledProgram, PrintsItsVersionWithoutAHomeFolder)
{
    const CommandResult result = RunCommand("env -u HOME -u APPDATA -u XDG_CONFIG_HOME " +
                                            Quoted(Installed("bin/scrivlet")) + " --version");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, std::string("scrivlet ") + SCRIVLET_VERSION + "\n");
}

TEST_F(InstalledProgram, DesktopEntryMetainfoManualAndIconsAreWhatDesktopsRead)
{
    ExpectAccepted("desktop-file-validate", Quoted(Installed("share/applications/scrivlet.desktop")),
                   "desktop-file-utils");
    ExpectAccepted("appstreamcli",
                   "validate --no-net --pedantic " +
                       Quoted(Installed("share/metainfo/org.scrivlet.scrivlet.metainfo.xml")),
                   "appstream");
    ExpectAccepted("sh", "-c " + Quoted("zcat " + Quoted(Installed("share/man/man1/scrivlet.1.gz")) +
                                        " | groff -man -Tutf8 -ww -z"),
                   "groff-base");

    for (unsigned size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(Installed("share/icons/hicolor/" + name + "/apps/scrivlet.png")),
                  std::make_pair(size, size))
            << name;
    }
    EXPECT_NE(ReadText(Installed("share/icons/hicolor/scalable/apps/scrivlet.svg")).find("<svg "),
              std::string::npos);
}
