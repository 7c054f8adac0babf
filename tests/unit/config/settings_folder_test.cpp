/*
 * Covers the two halves of finding the home folder: choosing it from three values passed as
 * arguments, and creating it from the real environment. The second half sets APPDATA, calls
 * InitialiseHomeFolder and then reads g_homeDir and HomeFilePath, so it touches state that the
 * whole process shares.
 */
#include "config/settings_folder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(HomeFolder, IsChosenFromTheFirstUsableEnvironmentValue)
{
    struct Row {
        const char* appData;
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    };
    // An empty appData counts as unset, and a relative xdgConfigHome is passed over in favour of
    // home.
    const Row rows[] = {
        {"/tmp/app", "/cfg", "/home/me", "/tmp/app/Scrivlet"},
        {"/tmp//app/", nullptr, nullptr, "/tmp/app/Scrivlet"},
        {"", "/cfg", "/home/me", "/cfg/Scrivlet"},
        {nullptr, "relative/cfg", "/home/me", "/home/me/.config/Scrivlet"},
        {nullptr, nullptr, "/home/me", "/home/me/.config/Scrivlet"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ChooseHomeFolder(row.appData, row.xdgConfigHome, row.home), row.expected);
    }
}

TEST(HomeFolder, IsCreatedWithItsParentsAndHomeFilesLieInIt)
{
    TemporaryFolder temporary;
    const std::string appData = temporary.Path() + "/a/b";
    const char* previous = getenv("APPDATA");
    // Copied before setenv, because changing the variable may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    setenv("APPDATA", appData.c_str(), 1);

    InitialiseHomeFolder();

    EXPECT_EQ(g_homeDir, appData + "/Scrivlet");
    EXPECT_TRUE(std::filesystem::is_directory(g_homeDir));
    EXPECT_EQ(HomeFilePath("recent_files.txt"), appData + "/Scrivlet/recent_files.txt");

    if (previous) {
        setenv("APPDATA", saved.c_str(), 1);
    } else {
        unsetenv("APPDATA");
    }
}
