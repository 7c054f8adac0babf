/*
 * Runs real background searches over a small folder tree and compares what comes back, as text,
 * with what each file should report. The fixture builds the tree; Check walks it once to learn the
 * order, starts a job on a second source, drains it with TakeToTheEnd and returns an empty string
 * or both lists. Describe sets the format that the expected tables spell out, so the two have to
 * change together. The stop test uses a source without an end and drives Start, Take and Stop
 * itself.
 */
#include "search/file_source.h"
#include "search/files_search_job.h"
#include "support/ordinary_user.h"
#include "support/temporary_folder.h"
#include "support/wait_until.h"
#include "unit/search/file_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using search_test::ReadFile;
using search_test::WriteFile;

namespace {

// One line per file handed over: its path, what it found and why it stopped.
std::string Describe(const FileFindings& findings)
{
    // For a.txt this gives the path and then " hits 2 | 1: needle | 3: hay needle". Check joins
    // path and expected text with one space, so nothing else may come between them.
    std::string text = findings.path + (findings.binary ? " binary" : "") + " hits " +
                       std::to_string(findings.hits);
    for (const FileFindings::Line& line : findings.lines) {
        text += " | " + std::to_string(line.number) + ": " + std::string(findings.Text(line));
    }
    return findings.error.empty() ? text : text + " | " + findings.error;
}

std::vector<std::string> Describe(const std::deque<FileFindings>& taken)
{
    std::vector<std::string> lines;
    for (const FileFindings& findings : taken) {
        lines.push_back(Describe(findings));
    }
    return lines;
}

// Takes everything the job finds until it is over.
std::vector<std::string> TakeToTheEnd(FilesSearchJob* job)
{
    std::deque<FileFindings> taken;
    const bool finished = WaitUntil([&] {
        job->Take(&taken);
        return job->IsFinished();
    });
    std::vector<std::string> lines = Describe(taken);
    if (!finished) {
        // A timeout becomes one more entry, so the comparison fails and still shows what had
        // arrived.
        lines.push_back("the search did not finish");
    }
    return lines;
}

// The same file over and over, without end.
class EndlessFileSource : public FileSource
{
public:
    explicit EndlessFileSource(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Null would end the walk; as this gives none, a job on this source ends only by Stop.
    const char* NextFile() override { return "hay.txt"; }
    std::string CurrentDirectory() override { return m_folder; }
    const char* GetError() override { return nullptr; }

private:
    std::string m_folder;
};

// A tree with a file of each kind the walk can meet; `content` maps the names to their text.
class FilesSearchJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = m_folder.Path() + "/root";
        // The nested repeats of "(a+)+b" can split the a's in a huge number of ways, and the "-"
        // keeps each from reaching the "b", so the engine gives up here, before the needle on the
        // next line.
        const std::string longRun = std::string(30000, 'a') + "-b\n";
        // The length 8 for bin.dat counts the leading NUL, the word and the line end; without it
        // the string would stop at the NUL and be empty.
        m_content = {
            {"a.txt", "needle\nhay\r\nhay needle\r\n"},
            {"b.cpp", "needle\n"},
            {"hay.txt", "hay\n"},
            {"sub1/c.txt", "x\n" + longRun + "needle\n"},
            {"sub1/deep/d.txt", "hay\nneedle"},
            {"sub2/e.txt", "needle needle\n"},
            {"sub2/bin.dat", std::string("\0needle\n", 8)},
            {"sub2/locked.txt", "needle\n"},
            {"sub2/read-only.txt", "needle\n"},
        };
        for (const auto& [name, text] : m_content) {
            const std::string path = m_root + "/" + name;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteFile(path, text);
        }
        // Opening a pipe for reading normally blocks until someone opens it for writing, which
        // would hang the job; the tests expect an error instead.
        mkfifo((m_root + "/sub2/pipe").c_str(), 0644);
        chmod((m_root + "/sub2/locked.txt").c_str(), 0);
        chmod((m_root + "/sub2/read-only.txt").c_str(), 0444);
        chmod(m_folder.Path().c_str(), 0755);
        // The iterator yields what is below the root but not the root itself, hence the separate
        // call after the loop. Once the ordinary user owns the files, the owner's bits decide:
        // 0444 still refuses writing.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
            GiveToOrdinaryUser(entry.path().string());
        }
        GiveToOrdinaryUser(m_root);
    }

    // The job's findings over the tree, in the order the walk lists its files: "" when they are
    // what `expected` (file name to what it reports) says, else both lists.
    std::string Check(FilesSearchRequest request,
                      const std::map<std::string, std::string>& expected) const
    {
        // The order within a folder is up to the platform, so it is taken from a walk. A file
        // absent from the map, such as hay.txt without a match or b.cpp outside the filter, must
        // be absent from the findings too.
        std::vector<std::string> wanted;
        FolderFileSource walk(m_root);
        while (const char* name = walk.NextFile()) {
            const std::string path = walk.CurrentDirectory() + "/" + name;
            const auto found = expected.find(path.substr(m_root.size() + 1));
            if (found != expected.end()) {
                wanted.push_back(path + " " + found->second);
            }
        }
        request.source = std::make_unique<FolderFileSource>(m_root);
        FilesSearchJob job;
        std::string error;
        std::vector<std::string> filterErrors;
        if (!job.Start(std::move(request), &error, &filterErrors)) {
            return "Start: " + error;
        }
        const std::vector<std::string> got = TakeToTheEnd(&job);
        // Read after the job is over, when the counts are final: nine files of m_content and the
        // pipe make 10, and the filter drops b.cpp.
        const std::string counts = std::to_string(job.FilesInPath()) + " files, " +
                                   std::to_string(job.FilesMatched()) + " through the filter";
        if (got == wanted && counts == "10 files, 9 through the filter") {
            return "";
        }
        std::string problems = counts + "\ngot:\n";
        for (const std::string& line : got) {
            problems += line + "\n";
        }
        problems += "wanted:\n";
        for (const std::string& line : wanted) {
            problems += line + "\n";
        }
        return problems;
    }

    TemporaryFolder m_folder;
    std::string m_root;
    std::map<std::string, std::string> m_content;
};

// The source is left unset; the caller has to supply one before Start.
FilesSearchRequest Request(bool replacing)
{
    FilesSearchRequest request;
    // Both ";" and a space separate entries, so the pipe, which has no extension, gets through by
    // its bare name.
    request.filterText = "*.txt;*.dat pipe";
    request.findText = "needle|(a+)+b";
    request.regularExpression = true;
    request.matchCase = true;
    request.replacing = replacing;
    request.replacement = "pin";
    return request;
}

}  // namespace

// Permissions bind only an ordinary user: the walk runs as one.
TEST_F(FilesSearchJobTest, FindingsComeInWalkOrderWithTheirLinesOrWhyNot)
{
    const std::string root = m_root + "/";
    const std::map<std::string, std::string> expected = {
        {"a.txt", "hits 2 | 1: needle | 3: hay needle"},
        {"sub1/c.txt", "hits 0 | Search stopped in " + root +
                           "sub1/c.txt: the expression needs too much backtracking"},
        {"sub1/deep/d.txt", "hits 1 | 2: needle"},
        {"sub2/e.txt", "hits 1 | 1: needle needle"},
        {"sub2/bin.dat", "binary hits 1"},
        {"sub2/locked.txt", "hits 0 | Couldn't open file " + root + "sub2/locked.txt"},
        {"sub2/read-only.txt", "hits 1 | 1: needle"},
        {"sub2/pipe", "hits 0 | Couldn't open file " + root + "sub2/pipe"},
    };
    EXPECT_EQ(RunAsOrdinaryUser([&] { return Check(Request(false), expected); }), "");
}

TEST_F(FilesSearchJobTest, ReplacingReportsEachFileItsCountOrWhyNot)
{
    const std::string root = m_root + "/";
    // Here a hit is a replacement and not a line, so e.txt counts 2 where the search counts 1, and
    // no line texts come back. A file that can't be written reports 0 although it has a match.
    const std::map<std::string, std::string> expected = {
        {"a.txt", "hits 2"},
        {"sub1/c.txt", "hits 0 | Search stopped in " + root +
                           "sub1/c.txt: the expression needs too much backtracking"},
        {"sub1/deep/d.txt", "hits 1"},
        {"sub2/e.txt", "hits 2"},
        {"sub2/bin.dat", "binary hits 0"},
        {"sub2/locked.txt", "hits 0 | Couldn't open file " + root + "sub2/locked.txt"},
        {"sub2/read-only.txt",
         "hits 0 | Couldn't replace in file " + root + "sub2/read-only.txt: Permission denied"},
        {"sub2/pipe", "hits 0 | Couldn't open file " + root + "sub2/pipe"},
    };
    EXPECT_EQ(RunAsOrdinaryUser([&] { return Check(Request(true), expected); }), "");

    // Mode 0 would keep ReadFile out when the test itself runs as an ordinary user.
    chmod((m_root + "/sub2/locked.txt").c_str(), 0644);
    // Starting from the original text makes the loop prove that files filtered out, stopped,
    // binary or refused kept their bytes. The pipe isn't in the map, so nothing tries to read it.
    std::map<std::string, std::string> after = m_content;
    after["a.txt"] = "pin\nhay\r\nhay pin\r\n";
    after["sub1/deep/d.txt"] = "hay\npin";
    after["sub2/e.txt"] = "pin pin\n";
    for (const auto& [name, text] : after) {
        EXPECT_EQ(ReadFile(m_root + "/" + name), text) << name;
    }
}

TEST_F(FilesSearchJobTest, ExpressionThatDoesNotCompileRunsNothing)
{
    // An empty expression is refused just like an unclosed group, and the count of 0 shows that no
    // file was visited.
    for (const char* find : {"", "(needle"}) {
        FilesSearchRequest request = Request(false);
        request.findText = find;
        request.source = std::make_unique<FolderFileSource>(m_root);
        FilesSearchJob job;
        std::string error;
        std::vector<std::string> filterErrors;
        EXPECT_FALSE(job.Start(std::move(request), &error, &filterErrors)) << find;
        EXPECT_NE(error, "") << find;
        EXPECT_EQ(job.FilesInPath(), 0) << find;
    }
}

// A stop returns at once, whether the thread is searching or waiting for the main thread to
// take what it found, and what was handed over can still be taken, in order.
TEST_F(FilesSearchJobTest, StopWhileRunningReturnsPromptlyAndKeepsWhatWasHandedOver)
{
    std::string text;
    for (int line = 1; line <= 200; ++line) {
        text += "needle\n";
    }
    WriteFile(m_root + "/hay.txt", text);
    for (const bool takingAsItGoes : {true, false}) {
        SCOPED_TRACE(takingAsItGoes ? "taking as it goes" : "waiting to be taken");
        FilesSearchRequest request = Request(false);
        request.findText = "needle";
        request.source = std::make_unique<EndlessFileSource>(m_root);
        FilesSearchJob job;
        std::string error;
        std::vector<std::string> filterErrors;
        ASSERT_TRUE(job.Start(std::move(request), &error, &filterErrors)) << error;

        std::deque<FileFindings> taken;
        if (takingAsItGoes) {
            ASSERT_TRUE(WaitUntil([&] {
                job.Take(&taken);
                return taken.size() >= 20;
            }));
        } else {
            // Nothing is taken, so the thread soon waits for room and the count stands still.
            int counted = 0;
            // If the polls see 15, 31 and 31, the third equals the second and is above 20, so the
            // thread counts as waiting. The lower bound keeps an initial 0 from passing as a
            // standstill and leaves enough files for the check of 20 after the stop.
            ASSERT_TRUE(WaitUntil([&] {
                const int now = job.FilesInPath();
                const bool standing = now > 20 && now == counted;
                counted = now;
                return standing;
            }));
        }
        const auto before = std::chrono::steady_clock::now();
        job.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));

        // In the waiting round this is the first Take, so all its results come out of a job
        // already stopped.
        job.Take(&taken);
        EXPECT_TRUE(job.IsFinished());
        EXPECT_GE(taken.size(), 20u);
        // Only the file the stop came in may be cut short, after the lines it had found.
        for (size_t index = 0; index < taken.size(); ++index) {
            const FileFindings& findings = taken[index];
            ASSERT_EQ(findings.hits, static_cast<int>(findings.lines.size()));
            if (index + 1 < taken.size()) {
                ASSERT_EQ(findings.hits, 200) << index;
            }
            for (size_t line = 0; line < findings.lines.size(); ++line) {
                ASSERT_EQ(findings.lines[line].number, static_cast<int>(line) + 1) << index;
            }
        }
    }
}
