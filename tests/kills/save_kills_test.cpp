// The editor saves a large document again and again and is killed (SIGKILL) at random moments:
// the file is always one version or the other, whole, and the next start leaves no temporary
// file behind. SCRIVLET_KILL_ROUNDS sets the rounds, SCRIVLET_KILL_SEED repeats a run's moments.

#include "kills/kill_rounds.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>

namespace {

// Longer than a save with the edits to the other version, so that kills fall in every part of one.
constexpr double kLongestWaitMilliseconds = 40.0;

class SaveKills : public testing::Test
{
protected:
    // The version the file holds ('A' or 'B'), or 0 when it is neither, whole.
    char VersionOf(const std::string& path) const
    {
        const std::string text = KillRounds::Read(path);
        return text == m_a ? 'A' : text == m_b ? 'B' : 0;
    }

    // The first byte of each line, which tells what a torn file is made of.
    static std::string LineLetters(const std::string& path)
    {
        const std::string text = KillRounds::Read(path);
        std::string letters;
        for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
            letters += text[start];
            if (text.find('\n', start) == std::string::npos) {
                break;
            }
        }
        return letters;
    }

    // The kept copies that saves in place leave beside the file: ".doc.txt.XXXXXX".
    std::set<std::string> KeptCopies() const
    {
        std::set<std::string> copies;
        for (const std::string& name : m_rounds.NamesIn(m_rounds.DocumentsFolder())) {
            if (name.size() == std::string(".doc.txt.XXXXXX").size() &&
                name.rfind(".doc.txt.", 0) == 0) {
                copies.insert(name);
            }
        }
        return copies;
    }

    // A start finds no temporary file beside the document nor in the settings folder.
    void ExpectNoTemporaryFiles(int round)
    {
        EXPECT_EQ(KillRounds::TemporaryFilesIn(m_rounds.DocumentsFolder()), std::set<std::string>{})
            << "round " << round;
        EXPECT_EQ(KillRounds::TemporaryFilesIn(m_rounds.SettingsFolder()), std::set<std::string>{})
            << "round " << round;
    }

    // Rounds of start, save again and again, kill. What each kill leaves is checked by `check`,
    // which answers whether the kill fell inside a save. Ends with a start that quits cleanly.
    void RunRounds(int rounds, const std::function<bool(int)>& check)
    {
        int insideSaves = 0;
        const auto begin = std::chrono::steady_clock::now();
        int done = 0;
        for (int round = 0; round < rounds && !HasFailure(); ++round, ++done) {
            std::unique_ptr<RunningProgram> editor = m_rounds.Start({m_document}, "saves");
            ASSERT_TRUE(editor) << "round " << round;
            ExpectNoTemporaryFiles(round);
            m_rounds.Go();
            m_rounds.KillAfterRandomWait(*editor, kLongestWaitMilliseconds);
            insideSaves += check(round) ? 1 : 0;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::printf("%d rounds in %.1f s; %d kills fell inside a save\n", done, seconds,
                    insideSaves);
        if (HasFailure()) {
            return;
        }
        // Random moments that never caught a save part way would prove nothing.
        EXPECT_GT(insideSaves, 0);

        std::unique_ptr<RunningProgram> editor = m_rounds.Start({m_document}, "");
        ASSERT_TRUE(editor);
        ExpectNoTemporaryFiles(rounds);
        editor->Signal(SIGTERM);
        ASSERT_TRUE(editor->WaitForExit(kPatience));
        EXPECT_EQ(editor->ExitCode(), 0) << editor->StandardError();
        ExpectNoTemporaryFiles(rounds);
        EXPECT_NE(VersionOf(m_document), 0);
    }

    KillRounds m_rounds;
    const std::string m_a = KillRounds::Version('A');
    const std::string m_b = KillRounds::Version('B');
    const std::string m_document = m_rounds.DocumentPath("doc.txt");
};

}  // namespace

TEST_F(SaveKills, EveryKillLeavesTheOldOrTheNewTextWholeAndTheNextStartNoTemporaryFile)
{
    KillRounds::Write(m_document, m_a);
    RunRounds(KillRounds::Rounds(200), [this](int round) {
        EXPECT_NE(VersionOf(m_document), 0) << "round " << round << ": the file is torn, "
                                            << KillRounds::Read(m_document).size() << " bytes, lines "
                                            << LineLetters(m_document);
        // Nothing but the document and what its saves were writing when killed.
        std::set<std::string> names = KillRounds::NamesIn(m_rounds.DocumentsFolder());
        names.erase("doc.txt");
        EXPECT_EQ(names, KillRounds::TemporaryFilesIn(m_rounds.DocumentsFolder()))
            << "round " << round;
        return !names.empty();
    });
}

// A file with another hard link is written in place, after a copy of its old content is on
// disk beside it: a kill leaves the file whole, or part way rewritten with that copy whole.
TEST_F(SaveKills, AFileWithAnotherHardLinkIsWholeOrItsOldTextIsInTheKeptCopy)
{
    KillRounds::Write(m_document, m_a);
    const std::string other = m_rounds.DocumentPath("other-name.txt");
    ASSERT_EQ(link(m_document.c_str(), other.c_str()), 0);
    RunRounds(KillRounds::Rounds(200, 0.25), [&](int round) {
        struct stat document;
        struct stat linked;
        EXPECT_TRUE(stat(m_document.c_str(), &document) == 0 && stat(other.c_str(), &linked) == 0 &&
                    document.st_ino == linked.st_ino)
            << "round " << round << ": the hard links were broken apart";
        const std::set<std::string> copies = KeptCopies();
        EXPECT_LE(copies.size(), 1u) << "round " << round;
        const std::string copy =
            copies.empty() ? "" : m_rounds.DocumentsFolder() + "/" + *copies.begin();
        if (VersionOf(m_document) == 0) {
            // The user's way back: the copy's text into the file, and the copy gone.
            EXPECT_FALSE(copy.empty()) << "round " << round << ": torn and no copy";
            EXPECT_NE(copy.empty() ? 0 : VersionOf(copy), 0)
                << "round " << round << ": torn and the copy not whole";
            const std::string kept = KillRounds::Read(copy);
            const int fd = open(m_document.c_str(), O_WRONLY | O_TRUNC);
            EXPECT_EQ(write(fd, kept.data(), kept.size()), static_cast<ssize_t>(kept.size()));
            close(fd);
        }
        // A kept copy is always the whole old text, even when the kill fell while it was made.
        EXPECT_TRUE(copy.empty() || VersionOf(copy) != 0)
            << "round " << round << ": a kept copy that is not whole";
        // A copy beside a whole file is the user's to remove.
        if (!copy.empty()) {
            unlink(copy.c_str());
        }
        std::set<std::string> names = KillRounds::NamesIn(m_rounds.DocumentsFolder());
        const bool inside = !copy.empty() || names.size() > 2;
        for (const std::string& name : {std::string("doc.txt"), std::string("other-name.txt")}) {
            names.erase(name);
        }
        if (!copy.empty()) {
            names.erase(copy.substr(copy.rfind('/') + 1));
        }
        // A copy still being made when the kill came is a save's leftover, which the next
        // start removes.
        EXPECT_EQ(names, KillRounds::TemporaryFilesIn(m_rounds.DocumentsFolder()))
            << "round " << round;
        return inside || !names.empty();
    });
}
