/*
 * Gives save tests a temporary folder of their own and helpers that prepare a file, save over it
 * and look at what the folder then holds. Save runs a whole write and commit; the other helpers
 * check the text, permission bits and names on the disk instead of asking the writer.
 */
#pragma once

#include "support/temporary_folder.h"
#include "system/safe_file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

class SafeFileWriterTest : public testing::Test
{
protected:
    std::string PathOf(const char* name) const { return m_temporary.Path() + "/" + name; }

    static void WriteText(const std::string& path, const std::string& text, mode_t mode)
    {
        std::ofstream(path, std::ios::binary) << text;
        // Set explicitly, because the umask would trim the mode of a newly created file.
        chmod(path.c_str(), mode);
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static mode_t ModeOf(const std::string& path)
    {
        struct stat status;
        // A path that cannot be examined gives 0, the same as a file with no permission bits.
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    static std::set<std::string> NamesIn(const std::string& folder)
    {
        std::set<std::string> names;
        // Hidden names are listed too, so a temporary file left by a save shows up.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The save's failure, its reason "" when the file was written.
    static SaveFailure Save(const std::string& path, const std::string& text)
    {
        SafeFileWriter writer(path.c_str());
        writer.Write(text.data(), text.size());
        writer.Commit();
        return writer.Failure();
    }

    TemporaryFolder m_temporary;
};
