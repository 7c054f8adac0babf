/*
 * Checks how command-line words become a request of flags and file names, how a relative name is
 * joined to a folder, and how a whole run ends when it cannot go on. The parsing tests feed
 * argument lists straight to ParseProgramArguments and compare the fields of the result. One test
 * calls RunProgram instead, which raises a message box, so an answer has to be queued before the
 * call and the boxes shown are collected after it.
 */
#include "app/program_arguments.h"
#include "platform/message_dialog.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

}  // namespace

TEST(ProgramArguments, EachArgumentIsAFileOrAnOptionUntilADoubleDash)
{
    struct Row {
        Arguments arguments;
        bool showUsage;
        bool newInstance;
        Arguments files;
    };
    // An argument is matched whole and in any case, so "--new-instance notes.txt" as a single
    // argument is an unknown option. An unknown option asks for the usage but keeps the files
    // already read: "notes.txt", "-x" still gives notes.txt. Only the first "--" is taken as the
    // end of the options; a second one is a file name.
    const Row rows[] = {
        {{}, false, false, {}},
        {{"notes.txt"}, false, false, {"notes.txt"}},
        {{"/home/me/my notes.txt"}, false, false, {"/home/me/my notes.txt"}},
        {{"a.txt", "b.txt"}, false, false, {"a.txt", "b.txt"}},
        // The shell has taken its quotes away: any left are part of the name.
        {{"\"quoted\".txt"}, false, false, {"\"quoted\".txt"}},
        {{"--new-instance"}, false, true, {}},
        {{"--new-instance", "notes.txt"}, false, true, {"notes.txt"}},
        {{"notes.txt", "--NEW-Instance", "b.txt"}, false, true, {"notes.txt", "b.txt"}},
        {{"--help"}, true, false, {}},
        {{"-?"}, true, false, {}},
        {{"notes.txt", "-x"}, true, false, {"notes.txt"}},
        {{"--new-instance notes.txt"}, true, false, {}},
        // "--" ends the options, so a name may begin with "-"; "-" alone is a name.
        {{"--", "-x", "--help"}, false, false, {"-x", "--help"}},
        {{"--new-instance", "--", "--"}, false, true, {"--"}},
        {{"-"}, false, false, {"-"}},
    };
    for (const Row& row : rows) {
        // The rows share the same expectation lines, so the trace tells which arguments failed.
        SCOPED_TRACE(JoinArguments(row.arguments));
        const ProgramArguments request = ParseProgramArguments(row.arguments);
        EXPECT_EQ(request.showUsage, row.showUsage);
        EXPECT_EQ(request.newInstance, row.newInstance);
        EXPECT_EQ(request.files, row.files);
    }
}

// "--version" is an option like the others: it ends nothing, and after "--" it is a name.
TEST(ProgramArguments, VersionIsAskedForByTheOptionAloneOrAmongOthers)
{
    struct Row {
        Arguments arguments;
        bool showVersion;
        bool showUsage;
    };
    // The flags are independent: with "--help" beside it both are set. "--version" takes no value,
    // so "--version=1" counts as an unknown option.
    const Row rows[] = {
        {{"--version"}, true, false},
        {{"notes.txt", "--VERSION", "--wait"}, true, false},
        {{"--version", "--help"}, true, true},
        {{"--", "--version"}, false, false},
        {{"--version=1"}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(JoinArguments(row.arguments));
        const ProgramArguments request = ParseProgramArguments(row.arguments);
        EXPECT_EQ(request.showVersion, row.showVersion);
        EXPECT_EQ(request.showUsage, row.showUsage);
    }
}

TEST(ProgramArguments, RelativeNamesAreJoinedToTheFolderTheyWereGivenIn)
{
    // The join is textual: ".." stays in the result, and an absolute name ignores the folder.
    EXPECT_EQ(MakeFullPath("notes.txt", "/home/me/src"), "/home/me/src/notes.txt");
    EXPECT_EQ(MakeFullPath("../notes.txt", "/home/me/src"), "/home/me/src/../notes.txt");
    EXPECT_EQ(MakeFullPath("-x", "/home/me"), "/home/me/-x");
    EXPECT_EQ(MakeFullPath("/etc/hosts", "/home/me"), "/etc/hosts");
}

// Nothing is opened or handed over unless every file named is there.
TEST(ProgramArguments, UsageAndAMissingFileAreShownInABoxAndEndWith18)
{
    TemporaryFolder folder;
    const std::string present = folder.Path() + "/present.txt";
    // The temporary stream closes at the end of the statement, so the file exists before any row
    // runs.
    std::ofstream(present) << "here\n";

    struct Row {
        Arguments arguments;
        const char* caption;
        std::string text;
    };
    // A bad option wins even when the file beside it exists. The last row names only the missing
    // file, then repeats all the arguments joined by single spaces, without quotes.
    const Row rows[] = {
        {{"--help"}, "Scrivlet command line help", kUsageText},
        {{present, "--bad"}, "Scrivlet command line help", kUsageText},
        {{"/no/such/file"}, "Scrivlet Error",
         "Couldn't find specified file:\n\t/no/such/file\n\n"
         "Original command line was:\n\t/no/such/file"},
        {{"--new-instance", present, "/no/such file"}, "Scrivlet Error",
         "Couldn't find specified file:\n\t/no/such file\n\n"
         "Original command line was:\n\t--new-instance " + present + " /no/such file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(JoinArguments(row.arguments));
        ClearMessageDialogAnswers();
        QueueMessageDialogAnswer(ResultOk);

        EXPECT_EQ(RunProgram(row.arguments), 18);

        const auto shown = TakeAnsweredMessageDialogs();
        // Ends the test if no box came up, since shown[0] would then be read out of range.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, row.caption);
        EXPECT_EQ(shown[0].text, row.text);
        EXPECT_EQ(shown[0].kind, MessageDialogKind::Ok);
    }
}

TEST(ProgramArguments, WaitIsAnOptionInAnyCaseAndAFileNameAfterADoubleDash)
{
    EXPECT_TRUE(ParseProgramArguments({"--wait", "COMMIT_EDITMSG"}).wait);
    EXPECT_TRUE(ParseProgramArguments({"a.txt", "--WAIT"}).wait);
    // The option does not swallow the argument after it.
    EXPECT_EQ(ParseProgramArguments({"--wait", "a.txt"}).files, Arguments{"a.txt"});
    EXPECT_FALSE(ParseProgramArguments({"a.txt"}).wait);
    const ProgramArguments afterDash = ParseProgramArguments({"--", "--wait"});
    EXPECT_FALSE(afterDash.wait);
    EXPECT_EQ(afterDash.files, Arguments{"--wait"});
    // A longer word that merely begins with the option is unknown.
    EXPECT_TRUE(ParseProgramArguments({"--waiting"}).showUsage);
}
