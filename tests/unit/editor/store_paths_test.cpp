#include "editor/file_marks.h"
#include "editor/opened_files.h"
#include "editor/recent_files.h"
#include "support/answered_diagnostics.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Names Linux allows and the path stores once broke: a line break added an entry that was
// opened at the next start, a "#" cut the path short.
const std::vector<std::string> kOddPaths = {"/tmp/line\nbreak.txt", "/tmp/notes #1.txt",
                                            "/tmp/a\"quote", "/tmp/ends in space ",
                                            "/tmp/carriage\r"};
const std::string kPlain = "/tmp/plain.txt";

// Each store, written with the plain path after every odd one and read back: the paths it
// gives, in the order given.
struct Store {
    const char* name;
    std::function<bool(const char* file, const std::vector<std::string>& paths)> write;
    std::function<std::vector<std::string>(const char* file)> read;
};

const Store kStores[] = {
    {"bookmarks",
     [](const char* file, const std::vector<std::string>& paths) {
         FileMarksStore marks;
         for (const std::string& path : paths) {
             marks.Toggle(3, path.c_str());
         }
         marks.Save(file);
         return true;
     },
     [](const char* file) {
         FileMarksStore marks;
         marks.Load(file);
         std::vector<std::string> paths;
         for (const auto& entry : marks.Entries()) {
             paths.push_back(entry->m_path);
         }
         return paths;
     }},
    {"opened files",
     [](const char* file, const std::vector<std::string>& paths) {
         std::vector<OpenedFile> files;
         for (const std::string& path : paths) {
             files.push_back(OpenedFile{path, 7});
         }
         return WriteOpenedFiles(file, files);
     },
     [](const char* file) {
         std::vector<std::string> paths;
         for (const OpenedFile& entry : ReadOpenedFiles(file)) {
             paths.push_back(entry.m_path);
         }
         return paths;
     }},
    {"recent files",
     [](const char* file, const std::vector<std::string>& paths) {
         RecentFiles recent;
         for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
             recent.Add(*path);
         }
         return recent.Save(file);
     },
     [](const char* file) {
         RecentFiles recent;
         recent.Load(file);
         return recent.Paths();
     }},
};

}  // namespace

// Every path a store gives back is one that was put in, whole; one it cannot keep is left out
// with a warning naming it, and never turns into another entry.
TEST(StorePaths, OddNamesReadBackExactlyOrAreLeftOutWithAWarning)
{
    TemporaryFolder folder;
    for (const Store& store : kStores) {
        for (const std::string& odd : kOddPaths) {
            SCOPED_TRACE(std::string(store.name) + ": " + odd);
            const std::string file = folder.Path() + "/store.txt";
            const auto shown = AnsweringDialogs([&] { EXPECT_TRUE(store.write(file.c_str(), {odd, kPlain})); });
            const std::vector<std::string> read = store.read(file.c_str());
            if (read.size() == 2) {
                EXPECT_EQ(read, (std::vector<std::string>{odd, kPlain}));
                EXPECT_TRUE(shown.empty());
                continue;
            }
            EXPECT_EQ(read, std::vector<std::string>{kPlain});
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "Warning");
            EXPECT_EQ(shown[0].text, "'" + odd + "' was left out of '" + file +
                                         "': its name holds a line break or a character that "
                                         "file cannot keep\n");
        }
    }
}
