#include "platform/file_chooser.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The chooser gets an argument vector, so a path with spaces, quotes or shell characters stays
// one argument and is never interpreted.
TEST(FileChooser, PathsTravelAsSingleArguments)
{
    const std::string odd = "/tmp/a b/$(touch x)'; rm -rf ~";
    struct Case {
        const char* program;
        FileChooser::Mode mode;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"zenity", FileChooser::Mode::Open,
         {"zenity", "--file-selection", "--multiple", "--separator=//", "--filename=" + odd + "/"}},
        {"zenity", FileChooser::Mode::Save,
         {"zenity", "--file-selection", "--save", "--filename=" + odd}},
        {"kdialog", FileChooser::Mode::Open,
         {"kdialog", "--getopenfilename", odd, "--multiple", "--separate-output"}},
        {"zenity", FileChooser::Mode::Folder,
         {"zenity", "--file-selection", "--directory", "--filename=" + odd + "/"}},
        {"kdialog", FileChooser::Mode::Save, {"kdialog", "--getsavefilename", odd}},
        {"kdialog", FileChooser::Mode::Folder, {"kdialog", "--getexistingdirectory", odd}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileChooser(c.program).Arguments(c.mode, odd), c.arguments) << c.program;
    }
}

// A name may hold a line break, "#" or any other byte but NUL and "/": the answer is read so
// that each name comes back whole (a Save once wrote to the part before the line break).
TEST(FileChooser, NamesWithLineBreaksComeBackWhole)
{
    TemporaryFolder folder;
    const std::string broken = folder.Path() + "/line\nbreak.txt";
    const std::string hash = folder.Path() + "/notes #1.txt";
    const std::string plain = folder.Path() + "/plain";
    for (const std::string& path : {broken, hash, plain}) {
        std::ofstream(path) << "x";
    }
    using Mode = FileChooser::Mode;
    const struct {
        const char* program;
        Mode mode;
        std::string output;
        std::vector<std::string> paths;
    } cases[] = {
        {"zenity", Mode::Save, broken + "\n", {broken}},
        {"zenity", Mode::Save, "/new/name ends in a break\n\n", {"/new/name ends in a break\n"}},
        {"kdialog", Mode::Save, broken + "\n", {broken}},
        {"zenity", Mode::Folder, folder.Path() + "/a\nb\n", {folder.Path() + "/a\nb"}},
        {"zenity", Mode::Open, broken + "//" + hash + "//" + plain + "\n", {broken, hash, plain}},
        {"zenity", Mode::Open, plain + "\n", {plain}},
        {"kdialog", Mode::Open, plain + "\n" + broken + "\n" + hash + "\n", {plain, broken, hash}},
        {"zenity", Mode::Open, "", {}},
        {"zenity", Mode::Save, "\n", {}},
        {"zenity", Mode::Save, "relative\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.output);
        EXPECT_EQ(FileChooser(c.program).ReadAnswer(c.mode, c.output), c.paths);
    }
}
