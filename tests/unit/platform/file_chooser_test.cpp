/*
 * Compares the whole argument vector built for zenity and kdialog in each mode with a table, using
 * one awkward start path throughout.
 */
#include "platform/file_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The chooser gets an argument vector, so a path with spaces, quotes or shell characters stays
// one argument and is never interpreted.
TEST(FileChooser, PathsTravelAsSingleArguments)
{
    // Put through a shell, the spaces, the quote, the command substitution and the semicolon would
    // split or alter this path.
    const std::string odd = "/tmp/a b/$(touch x)'; rm -rf ~";
    struct Case {
        const char* program;
        FileChooser::Mode mode;
        std::vector<std::string> arguments;
    };
    // The zenity rows expect a slash after the path for Open and Folder but not for Save; the
    // kdialog rows pass the path as it stands.
    const Case cases[] = {
        {"zenity", FileChooser::Mode::Open,
         {"zenity", "--file-selection", "--multiple", "--separator=\n", "--filename=" + odd + "/"}},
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
