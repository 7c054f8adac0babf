/*
 * Runs FileReplacer on real files and judges it by what is on disk afterwards: the bytes, the
 * inode and the names left in the folder. ReplaceIn carries a request through compiling the
 * pattern, opening the file and replacing, and returns an Outcome; only the test of single-byte
 * forms calls those steps itself. The first tests cover matching and encodings, the later ones
 * bring about failures through permissions, a file size limit, a tiny file system and a kill.
 * Throughout, a file must end up either fully replaced or with its old content still to be found.
 */
#include "search/file_replacer.h"
#include "search/search_pattern.h"
#include "support/ordinary_user.h"
#include "support/small_file_system.h"
#include "support/temporary_folder.h"
#include "unit/search/file_helpers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

using search_test::InodeOf;
using search_test::NamesIn;
using search_test::ReadFile;
using search_test::WriteFile;

namespace {

// One request, as the arguments of Compile and ReplaceAll. It holds bare pointers, so the texts
// must outlive the ReplaceIn call.
struct Replace {
    const char* find;
    bool regular;
    bool matchCase;
    bool wholeWord;
    const char* replacement;
};

// A run that finds nothing still counts as done, with 0 replacements; done stays false when
// compiling, opening or replacing fails, and error then gives the reason.
struct Outcome {
    bool done = false;
    int replacements = 0;
    bool skippedBinary = false;
    std::string error;
};

Outcome ReplaceIn(const std::string& path, const Replace& replace)
{
    Outcome outcome;
    SearchPattern pattern;
    // A pattern that does not compile ends the run before the file is opened, with the compiler's
    // message as the error.
    if (!pattern.Compile(replace.find, replace.regular, replace.matchCase, &outcome.error)) {
        return outcome;
    }
    FileReplacer replacer;
    if (replacer.Open(path.c_str())) {
        // The regular flag is needed again here because it also governs the replacement: \1
        // inserts a group for a regular expression and stays as two plain characters otherwise.
        outcome.done = replacer.ReplaceAll(pattern, replace.replacement, replace.regular,
                                           replace.wholeWord);
    }
    // Read whether or not Open succeeded, so a failure to open is reported through the same
    // ErrorText.
    outcome.replacements = replacer.Replacements();
    outcome.skippedBinary = replacer.SkippedBinary();
    outcome.error = replacer.ErrorText();
    return outcome;
}

// Every "needle" of `text` as "NEEDLE".
std::string Upper(std::string text)
{
    // The search resumes at the text just written. It cannot match again, since the capitals
    // differ from "needle", so the loop moves on and ends.
    for (size_t at = text.find("needle"); at != std::string::npos; at = text.find("needle", at)) {
        text.replace(at, 6, "NEEDLE");
    }
    return text;
}

class FileReplacerTest : public testing::Test
{
protected:
    // The name "text" matters: the tests compare the folder's listing with it to find leftovers.
    // The file itself is not created here.
    void SetUp() override { m_path = m_folder.Path() + "/text"; }

    TemporaryFolder m_folder;
    std::string m_path;
};

}  // namespace

TEST_F(FileReplacerTest, EveryMatchIsReplacedAndEveryOtherByteKept)
{
    struct Row {
        // A std::string, as one row contains a NUL, at which a plain C string would end.
        std::string before;
        Replace replace;
        std::string after;
        int replacements;
    };
    // With 9000 bytes in front, the NUL in the row below sits at offset 9004, past the 8192 bytes
    // that are probed.
    const std::string noBinaryProbe(9000, 'p');  // a NUL after the first 8 KiB is text
    // Some rows pin down less obvious rules. "x*" matches emptily before each character but not at
    // the line's end, so "ab" gives "-a-b" and 2. "^a" matches once in "aaa", as the rest of a
    // line is no new start. "$" matches before "\r\n" too. In UTF-8, é is a letter, so "caf" is no
    // whole word in "café"; as the lone byte E9 it is not, and "caf" matches. One invalid byte
    // switches the whole file: "^caf.$" then misses the two-byte é of the first line.
    const Row rows[] = {
        {"one\r\ntwo\nthree\r\nlast o", {"o", false, true, false, "0"},
         "0ne\r\ntw0\nthree\r\nlast 0", 3},
        {"a\rb\n\nb\r\r\n", {"b", false, true, false, "c"}, "a\rc\n\nc\r\r\n", 2},
        {noBinaryProbe + "\n\xe9t\xe9" + '\0' + "t\n", {"t", false, true, false, "T"},
         noBinaryProbe + "\n\xe9T\xe9" + '\0' + "T\n", 2},
        {"abc\r\nabc\nabc", {"c$", true, true, false, "X"}, "abX\r\nabX\nabX", 3},
        {"ab\n", {"x*", true, true, false, "-"}, "-a-b\n", 2},
        {"aaa\n", {"^a", true, true, false, "b"}, "baa\n", 1},
        {"me@home, you@work\n", {"(\\w+)@(\\w+)", true, true, false, "\\2 at \\1"},
         "home at me, work at you\n", 2},
        {"a.b axb\n", {"a.b", false, true, false, "\\1"}, "\\1 axb\n", 1},
        {"cat concat cat.\r\n", {"cat", false, true, true, "dog"}, "dog concat dog.\r\n", 2},
        {"abc ABC aBc", {"ABC", false, false, false, "x"}, "x x x", 3},
        {"x" + std::string(100000, 'y') + "x\n", {"y", false, true, false, "z"},
         "x" + std::string(100000, 'z') + "x\n", 100000},
        {std::string(300000, 'q') + "\nneedle\n", {"needle", false, true, false, "NEEDLE"},
         std::string(300000, 'q') + "\nNEEDLE\n", 1},
        // UTF-8 is replaced by character; a file with a byte that is not UTF-8 by byte.
        {"\xC3\xA9\xE2\x82\xAC\n", {"x*", true, true, false, "-"}, "-\xC3\xA9-\xE2\x82\xAC\n", 2},
        {"\xE9\xFF\n", {"x*", true, true, false, "-"}, "-\xE9-\xFF\n", 2},
        {"caf\xC3\xA9 caf\n", {"caf", false, true, true, "X"}, "caf\xC3\xA9 X\n", 1},
        {"caf\xE9 caf\n", {"caf", false, true, true, "X"}, "X\xE9 X\n", 2},
        {"CAF\xC3\x89 caf\xC3\xA9\n", {"caf\xC3\xA9", false, false, false, "x"}, "x x\n", 2},
        {"caf\xC3\xA9\ncaf\xE9\n", {"^caf.$", true, true, false, "X"}, "caf\xC3\xA9\nX\n", 1},
        {"caf\xC3\xA9\ncafe\n", {"^caf.$", true, true, false, "X"}, "X\nX\n", 2},
    };
    for (const Row& row : rows) {
        // Cut to 40 bytes because some rows run to hundreds of thousands.
        SCOPED_TRACE(testing::Message() << row.replace.find << " in " << row.before.substr(0, 40));
        WriteFile(m_path, row.before);
        const Outcome outcome = ReplaceIn(m_path, row.replace);
        EXPECT_TRUE(outcome.done) << outcome.error;
        EXPECT_EQ(outcome.replacements, row.replacements);
        EXPECT_EQ(ReadFile(m_path), row.after);
        // The listing shows that no temporary file outlived the replacement.
        EXPECT_EQ(NamesIn(m_folder.Path()), std::set<std::string>{"text"});
    }
}

// Find text and replacement are typed as UTF-8; a file that is not UTF-8 is searched and
// rewritten with their single-byte forms, whether or not the find text itself differs.
TEST_F(FileReplacerTest, AFileThatIsNotUtf8GetsTheSingleByteForms)
{
    struct Row {
        const char* find;
        const char* singleByteFind;
        const char* before;
        const char* after;
    };
    // The file decides the form of the replacement: the euro sign is written as E2 82 AC into
    // valid UTF-8 and as 80 otherwise. "e" is the same byte either way, yet "ete" followed by FF
    // must still get the 80.
    const Row rows[] = {
        {"\xC3\xA9", "\xE9", "caf\xC3\xA9\n", "caf\xE2\x82\xAC\n"},
        {"\xC3\xA9", "\xE9", "caf\xE9\n", "caf\x80\n"},
        {"e", "", "ete\n", "\xE2\x82\xACt\xE2\x82\xAC\n"},
        {"e", "", "ete\xFF\n", "\x80t\x80\xFF\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.find << " in " << row.before);
        WriteFile(m_path, row.before);
        SearchPattern pattern;
        std::string error;
        // The last argument is the find text for files that are not UTF-8. ReplaceIn has no place
        // for it, so this test makes the calls itself.
        ASSERT_TRUE(pattern.Compile(row.find, false, true, &error, row.singleByteFind));
        FileReplacer replacer;
        ASSERT_TRUE(replacer.Open(m_path.c_str()));
        EXPECT_TRUE(replacer.ReplaceAll(pattern, "\xE2\x82\xAC", false, false, "\x80"))
            << replacer.ErrorText();
        EXPECT_EQ(ReadFile(m_path), row.after);
    }
}

// A file without a match, and a binary one (a NUL in its first 8 KiB), is not written at all.
TEST_F(FileReplacerTest, FileWithoutAMatchOrBinaryIsNeverWritten)
{
    struct Row {
        std::string text;
        bool skippedBinary;
    };
    // Both binary rows contain "needle", so 0 replacements there mean that the file was skipped,
    // not that nothing matched. The length 11 is given because the constructor would otherwise
    // stop at the NUL. In the last row the NUL is at offset 8000, just within the first 8192
    // bytes.
    const Row rows[] = {
        {"nothing to see\r\nhere", false},
        {"", false},
        {std::string("a\0b needle\n", 11), true},
        {std::string(8000, 'x') + '\0' + "\nneedle\n", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        WriteFile(m_path, row.text);
        const ino_t before = InodeOf(m_path);
        const Outcome outcome = ReplaceIn(m_path, {"needle", false, true, false, "pin"});
        // Neither case is an error; skippedBinary is what tells them apart.
        EXPECT_TRUE(outcome.done) << outcome.error;
        EXPECT_EQ(outcome.replacements, 0);
        EXPECT_EQ(outcome.skippedBinary, row.skippedBinary);
        // The same inode shows that no new file was moved into this one's place, which equal bytes
        // alone would not.
        EXPECT_EQ(InodeOf(m_path), before);
        EXPECT_EQ(ReadFile(m_path), row.text);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::set<std::string>{"text"});
    }
}

// A failure part way leaves the file exactly as it was, and nothing beside it: no temporary
// file, and never one named after the file with ".tmp".
TEST_F(FileReplacerTest, FailureLeavesTheFileWholeAndNothingBesideIt)
{
    struct Row {
        Replace replace;
        mode_t mode;
        std::string error;
    };
    // Three kinds of failure. "(a+)+b" can split a long run of "a" in a huge number of ways, and
    // the "-" after the run makes them all fail; by then the "ab" of the first line has already
    // matched. "\2" asks for a second group where the expression has one. Mode 0444 forbids
    // writing to the file although its folder would accept a new one, and the replacer has to
    // respect that.
    const Row rows[] = {
        {{"(a+)+b", true, true, false, "x"}, 0644,
         "Search stopped in " + m_path + ": the expression needs too much backtracking"},
        {{"(a)b", true, true, false, "\\2"}, 0644,
         "Regular expression didn't capture enough substrings for \\2 to be valid"},
        {{"ab", false, true, false, "x"}, 0444,
         "Couldn't replace in file " + m_path + ": Permission denied"},
    };
    // The first line matches; the long one makes the engine give up.
    const std::string text = "ab\n" + std::string(30000, 'a') + "-b\nab\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.replace.find);
        WriteFile(m_path, text);
        // The mode is set after writing, since 0444 could keep the test itself from filling the
        // file.
        chmod(m_path.c_str(), row.mode);
        const ino_t before = InodeOf(m_path);
        const Outcome outcome = ReplaceIn(m_path, row.replace);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.error, row.error);
        EXPECT_EQ(InodeOf(m_path), before);
        EXPECT_EQ(ReadFile(m_path), text);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::set<std::string>{"text"});
        // Removing the file gives the next row a fresh one with default permissions; WriteFile
        // would keep the mode of an existing file.
        std::filesystem::remove(m_path);
    }
}

// The folder takes no temporary file, so the file is written in place, the copy of its old
// content waiting in the home folder meanwhile.
TEST_F(FileReplacerTest, WritableFileInAReadOnlyFolderIsReplacedInPlace)
{
    const std::string folder = m_folder.Path() + "/locked";
    const std::string path = folder + "/text";
    const std::string home = m_folder.Path() + "/home";
    // Lets the other user pass through to the two folders inside.
    chmod(m_folder.Path().c_str(), 0755);
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(home);
    WriteFile(path, "needle\n");
    chmod(path.c_str(), 0666);
    // Has to come after the file is created, because 0555 stops new names from being added to the
    // folder. The file's own 0666 still lets anyone write its content.
    chmod(folder.c_str(), 0555);
    GiveToOrdinaryUser(home);

    // Root is not held back by permission bits, so the replacement runs as an ordinary user. An
    // empty string stands for success.
    const std::string problems = RunAsOrdinaryUser([&] {
        // Points the home folder into the test's own, where the listing below can show that the
        // copy was removed after success.
        setenv("HOME", home.c_str(), 1);
        const Outcome outcome = ReplaceIn(path, {"needle", false, true, false, "pin"});
        return outcome.done ? std::string() : outcome.error;
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadFile(path), "pin\n");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"text"});
    EXPECT_EQ(NamesIn(home), std::set<std::string>{});
    // Write permission is needed again before the file in the folder can be deleted.
    chmod(folder.c_str(), 0755);
}

TEST_F(FileReplacerTest, FullDiskKeepsTheOriginal)
{
    std::string text;
    for (int index = 0; index < 10000; ++index) {
        // The lines add up to 118,890 bytes, and "NEEDLE" is as long as "needle", so the result is
        // far over the limit of 50,000 set below.
        text += "needle " + std::to_string(index) + "\n";
    }
    WriteFile(m_path, text);
    chmod(m_path.c_str(), 0640);

    // A limit on file size makes writes fail part way through, as a full disk would.
    const auto replaceOntoFullDisk = [this] {
        // By default this signal ends the process. Ignored, it lets the write fail with "File too
        // large", which the replacer can then report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {50000, 50000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Outcome outcome = ReplaceIn(m_path, {"needle", false, true, false, "NEEDLE"});
        fprintf(stderr, "%s\n", outcome.error.c_str());
        // The code is reversed on purpose: 0 means that the replacement failed, as it must here.
        exit(outcome.done ? 1 : 0);
    };
    // The lambda runs in a child process, so the limit and the ignored signal do not reach the
    // other tests. The expression is matched against what the child printed to stderr.
    EXPECT_EXIT(replaceOntoFullDisk(), testing::ExitedWithCode(0),
                "Couldn't replace in file .*/text: File too large");

    EXPECT_EQ(ReadFile(m_path), text);
    EXPECT_EQ(NamesIn(m_folder.Path()), std::set<std::string>{"text"});
}

// In place (the file has another hard link), the old content is copied first; when the new
// content then does not fit, the copy stays and the error names it.
TEST_F(FileReplacerTest, FullDiskInPlaceNamesTheCopyOfTheOldContent)
{
    // 32,768 bytes: room for the 7-byte original and its copy, but not for the 40,000-byte
    // replacement.
    const SmallFileSystem disk(8 * 4096);
    if (!disk.Unavailable().empty()) {
        GTEST_SKIP() << disk.Unavailable();
    }
    const std::string path = disk.Path() + "/text";
    WriteFile(path, "needle\n");
    // A new file moved over "text" would leave "other" with the old content; writing in place
    // keeps the two names on one file.
    std::filesystem::create_hard_link(path, disk.Path() + "/other");

    // The temporary string lives until the end of this full expression, so its pointer stays valid
    // throughout ReplaceIn.
    const Outcome outcome =
        ReplaceIn(path, {"needle", false, true, false, std::string(40000, 'x').c_str()});
    EXPECT_FALSE(outcome.done);
    const std::string named = "Couldn't replace in file " + path +
                              ": No space left on device. The file may be incomplete: its old "
                              "content is kept in ";
    // Searching backwards from position 0 tests for a prefix. It is asserted because the name of
    // the copy is cut off right behind it.
    ASSERT_EQ(outcome.error.rfind(named, 0), 0u) << outcome.error;
    const std::string copy = outcome.error.substr(named.size());
    EXPECT_EQ(ReadFile(copy), "needle\n");
    // The copy lies beside the file here; the + 1 skips the slash after the folder's path.
    EXPECT_EQ(NamesIn(disk.Path()),
              (std::set<std::string>{"text", "other", copy.substr(disk.Path().size() + 1)}));
}

// A replacement killed at any moment leaves the file either as it was or wholly replaced; only
// a temporary file may be left beside it.
TEST_F(FileReplacerTest, KillInTheMiddleNeverLeavesADamagedFile)
{
    std::string before;
    for (int index = 0; index < 400000; ++index) {
        before += "needle and hay " + std::to_string(index) + "\n";
    }
    // Old and new content have the same length, about 8.7 million bytes, so the size cannot tell
    // them apart and the bytes are compared.
    const std::string after = Upper(before);

    // The child is killed once the temporary file has reached each of these sizes (or when it
    // is over, if that comes first).
    for (const uintmax_t killAt : {uintmax_t{0}, uintmax_t{1} << 20, uintmax_t{6} << 20}) {
        SCOPED_TRACE(killAt);
        WriteFile(m_path, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Outcome outcome = ReplaceIn(m_path, {"needle", false, true, false, "NEEDLE"});
            // _exit keeps the child from going on with the test and from running the exit handlers
            // and flushing the buffers it inherited.
            _exit(outcome.done ? 0 : 1);
        }
        int status = 0;
        // With WNOHANG the result is 0 as long as the child runs; once it has ended, this call
        // collects it and the loop stops.
        while (waitpid(child, &status, WNOHANG) == 0) {
            bool reached = false;
            for (const std::string& name : NamesIn(m_folder.Path())) {
                std::error_code ignored;
                const uintmax_t size =
                    std::filesystem::file_size(m_folder.Path() + "/" + name, ignored);
                // The temporary file may vanish between the listing and the size query. file_size
                // then returns uintmax_t(-1), which would pass any threshold, so it is excluded.
                reached = reached || (name != "text" && size != uintmax_t(-1) && size >= killAt);
            }
            if (reached) {
                kill(child, SIGKILL);
                // Waits until the child is really gone, so that the file can no longer change
                // while it is read below.
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const std::string now = ReadFile(m_path);
        // A plain EXPECT_TRUE with the size, as comparing the strings directly would print
        // megabytes on failure.
        EXPECT_TRUE(now == before || now == after) << "the file holds " << now.size() << " bytes";
        for (const std::string& name : NamesIn(m_folder.Path())) {
            EXPECT_NE(name, "text.tmp");
            if (name != "text") {
                // A leftover would count as the next child's temporary file and trigger the kill
                // too early. NamesIn returned a finished set, so deleting during the loop does not
                // disturb it.
                std::filesystem::remove(m_folder.Path() + "/" + name);
            }
        }
    }
}
