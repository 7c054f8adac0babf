/*
 * Checks the handling of a command line given as one text: how it is classified, how separate
 * arguments are joined into it, how relative names become full paths, and what the user sees when
 * it cannot be carried out. The last test runs the whole path and answers the message box from a
 * queue.
 */
#include "app/command_line.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

TEST(CommandLine, ParsesQuotesOptionsAndFileNames)
{
    using Kind = CommandLineRequest::Kind;
    struct Row {
        const char* commandLine;
        Kind kind;
        const char* text;
    };
    // The whole text counts as one request, so unquoted "my notes.txt" is a single name, while
    // "--new-instance notes.txt" matches no option and asks for usage. A leading quote is dropped
    // even when unclosed, but a later one goes only if it is the last character: "ends with
    // quote"x keeps its inner quote. Options match in any case, yet the text stays as typed.
    const Row rows[] = {
        {"", Kind::NoFile, ""},
        {"\"\"", Kind::NoFile, ""},
        {"notes.txt", Kind::OpenFile, "notes.txt"},
        {"\"/home/me/my notes.txt\"", Kind::OpenFile, "/home/me/my notes.txt"},
        {"\"unclosed.txt", Kind::OpenFile, "unclosed.txt"},
        {"\"ends with quote\"x", Kind::OpenFile, "ends with quote\"x"},
        {"my notes.txt", Kind::OpenFile, "my notes.txt"},
        {"/no/such/file", Kind::OpenFile, "/no/such/file"},
        {"--new-instance", Kind::NewInstance, "--new-instance"},
        {"--NEW-Instance", Kind::NewInstance, "--NEW-Instance"},
        {"--new-instance notes.txt", Kind::ShowUsage, "--new-instance notes.txt"},
        {"--help", Kind::ShowUsage, "--help"},
        {"-?", Kind::ShowUsage, "-?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commandLine);
        const CommandLineRequest request = ParseCommandLine(row.commandLine);
        EXPECT_EQ(request.kind, row.kind);
        EXPECT_EQ(request.text, row.text);
    }
}

TEST(CommandLine, JoinsArgumentsWithSpacesIntoOneText)
{
    const char* argv[] = {"scrivlet", "--new-instance", "notes.txt"};
    EXPECT_EQ(JoinArguments(3, argv), "--new-instance notes.txt");
    // The program's own name is left out, so a lone argv[0] gives an empty text.
    EXPECT_EQ(JoinArguments(1, argv), "");
}

TEST(CommandLine, RelativeNamesAreJoinedToTheFolderTheyWereGivenIn)
{
    EXPECT_EQ(MakeFullPath("notes.txt", "/home/me/src"), "/home/me/src/notes.txt");
    EXPECT_EQ(MakeFullPath("../notes.txt", "/home/me/src"), "/home/me/src/../notes.txt");
    // A backslash is an ordinary character here and does not make the path absolute; "../" above
    // is likewise kept, not resolved.
    EXPECT_EQ(MakeFullPath("\\notes.txt", "/home/me"), "/home/me/\\notes.txt");
    EXPECT_EQ(MakeFullPath("/etc/hosts", "/home/me"), "/etc/hosts");
}

TEST(CommandLine, UsageAndMissingFileAreShownInABoxAndEndWith18)
{
    struct Row {
        const char* commandLine;
        const char* caption;
        std::string text;
    };
    // The missing file is passed in quotes, but both places in the message show it without them.
    const Row rows[] = {
        {"--help", "Scrivlet command line help", kUsageText},
        {"\"/no/such/file\"", "Scrivlet Error",
         "Couldn't find specified file:\n\t/no/such/file\n\n"
         "Original command line was:\n\t/no/such/file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commandLine);
        // Leftover answers are dropped, then one is queued so that the box can return without a
        // person.
        ClearMessageDialogAnswers();
        QueueMessageDialogAnswer(ResultOk);

        EXPECT_EQ(RunCommandLine(row.commandLine), 18);

        const auto shown = TakeAnsweredMessageDialogs();
        // An assertion rather than an expectation, because shown[0] is read next.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, row.caption);
        EXPECT_EQ(shown[0].text, row.text);
        EXPECT_EQ(shown[0].kind, MessageDialogKind::Ok);
    }
}
