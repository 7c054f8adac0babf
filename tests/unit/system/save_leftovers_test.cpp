// What a save killed before its rename leaves behind, and what the clean-up must leave alone.

#include "system/save_leftovers.h"
#include "unit/system/safe_file_writer_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// Makes real leftovers by killing a child in the middle of a save, since a writer that ends
// normally removes its own temporary file. The tests then run the clean-up for one path or for a
// whole folder, and compare the number it returns with the names still there.
class SaveLeftoversTest : public SafeFileWriterTest
{
protected:
    // A save of `path` whose process is killed after writing, before its commit: what it left.
    std::set<std::string> KilledSaveOf(const std::string& path)
    {
        // Comparing listings from before and after gives the names this save added. For a link
        // into another folder the result is empty, as the temporary file is made beside the
        // target.
        const std::set<std::string> before = NamesIn(m_temporary.Path());
        const pid_t child = fork();
        if (child == 0) {
            SafeFileWriter writer(path.c_str());
            writer.Write("half of the new text", 20);
            // SIGKILL cannot be caught, so no destructor runs and the temporary file stays.
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        // The child must be gone before a clean-up runs, because its open files and their locks
        // last until it ends.
        waitpid(child, &status, 0);
        std::set<std::string> left;
        for (const std::string& name : NamesIn(m_temporary.Path())) {
            if (before.count(name) == 0) {
                left.insert(name);
            }
        }
        return left;
    }
};

}  // namespace

TEST_F(SaveLeftoversTest, AKilledSavesFileGoesAndTheTargetKeepsItsText)
{
    const std::string path = PathOf("notes.txt");
    WriteText(path, "old text\n", 0644);
    const std::set<std::string> left = KilledSaveOf(path);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->rfind(".notes.txt.scrivlet-", 0), 0u) << *left.begin();
    // The length is 1 for the dot, 9 for notes.txt, 10 for the tag and 6 for the varying letters:
    // 26 characters.
    EXPECT_EQ(left.begin()->size(), std::string(".notes.txt.scrivlet-XXXXXX").size());

    // A clean-up for a different file in the same folder must not take this one's leftover.
    EXPECT_EQ(RemoveLeftoversOfSaves(PathOf("other.txt").c_str()), 0);
    EXPECT_EQ(RemoveLeftoversOfSaves(path.c_str()), 1);
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(ReadText(path), "old text\n");

    // A name too long to be kept whole in the temporary name.
    const std::string longName = PathOf(std::string(250, 'n').c_str());
    // Linux file systems commonly limit a name to 255 bytes, and 250 plus the 17 added ones makes
    // 267. The clean-up has to find the leftover from the shortened name.
    WriteText(longName, "long\n", 0644);
    ASSERT_EQ(KilledSaveOf(longName).size(), 1u);
    EXPECT_EQ(RemoveLeftoversOfSaves(longName.c_str()), 1);
    EXPECT_EQ(NamesIn(m_temporary.Path()).size(), 2u);
}

TEST_F(SaveLeftoversTest, ASaveUnderWayKeepsItsFileAndCommits)
{
    const std::string path = PathOf("notes.txt");
    WriteText(path, "old\n", 0644);
    SafeFileWriter writer(path.c_str());
    ASSERT_TRUE(writer.Write("new\n", 4));
    // The writer is open in this same process, so a temporary file must count as in use even when
    // the clean-up's own process holds it.
    EXPECT_EQ(RemoveLeftoversOfSaves(path.c_str()), 0);
    EXPECT_EQ(RemoveLeftoversOfSavesInFolder(m_temporary.Path()), 0);
    EXPECT_EQ(NamesIn(m_temporary.Path()).size(), 2u);
    EXPECT_TRUE(writer.Commit()) << writer.ErrorText();
    EXPECT_EQ(ReadText(path), "new\n");
    EXPECT_EQ(NamesIn(m_temporary.Path()), std::set<std::string>{"notes.txt"});
}

TEST_F(SaveLeftoversTest, NothingButAnAbandonedTemporaryFileOfThisUserIsRemoved)
{
    const std::string path = PathOf("notes.txt");
    WriteText(path, "mine\n", 0644);
    // Each of these stays, whichever clean-up runs.
    WriteText(PathOf(".notes.txt.Ab12Cd"), "kept copy of a save in place\n", 0600);
    WriteText(PathOf(".notes.txt.scrivlet-Ab12C"), "five letters\n", 0600);
    WriteText(PathOf(".notes.txt.scrivlet-Ab12Cde"), "seven letters\n", 0600);
    WriteText(PathOf(".notes.txt.scrivlet-Ab-2Cd"), "not a letter\n", 0600);
    WriteText(PathOf("notes.txt.scrivlet-Ab12Cd"), "not hidden\n", 0600);
    WriteText(PathOf(".notes.txt.scrivlet-XXXXXX.bak"), "more after it\n", 0600);
    // From here on the names fit the pattern, and what keeps these entries is their kind, their
    // link count or their owner.
    symlink(path.c_str(), PathOf(".notes.txt.scrivlet-Link01").c_str());
    mkdir(PathOf(".notes.txt.scrivlet-Fold01").c_str(), 0700);
    // Opening a FIFO for reading blocks while nobody writes to it, so a clean-up that simply
    // opened it would hang here.
    mkfifo(PathOf(".notes.txt.scrivlet-Fifo01").c_str(), 0600);
    WriteText(PathOf("linked"), "another name of it\n", 0600);
    link(PathOf("linked").c_str(), PathOf(".notes.txt.scrivlet-Hard01").c_str());
    // Giving a file to another user takes root's rights, so other runs go without this case.
    if (geteuid() == 0) {
        WriteText(PathOf(".notes.txt.scrivlet-Other1"), "another user's\n", 0600);
        chown(PathOf(".notes.txt.scrivlet-Other1").c_str(), 65534, 65534);
    }
    // Taken before the held file is made, so it also serves as the expected listing at the very
    // end.
    const std::set<std::string> everything = NamesIn(m_temporary.Path());

    // A file of this user's with the name, open and locked by a process that is still there.
    const std::string held = PathOf(".notes.txt.scrivlet-Held01");
    WriteText(held, "a live writer's\n", 0600);
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The lock belongs to this open file, so the child keeps it open until it exits. Its byte
        // tells the parent that the lock is in place before the clean-ups run.
        const int fd = open(held.c_str(), O_RDONLY);
        char ready = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(fromChild[1], &ready, 1);
        (void)!read(toChild[0], &ready, 1);
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');

    EXPECT_EQ(RemoveLeftoversOfSaves(path.c_str()), 0);
    EXPECT_EQ(RemoveLeftoversOfSavesInFolder(m_temporary.Path()), 0);
    std::set<std::string> expected = everything;
    expected.insert(".notes.txt.scrivlet-Held01");
    EXPECT_EQ(NamesIn(m_temporary.Path()), expected);

    // Once its process has ended, the held one is a leftover like any other.
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    // Once the child is reaped its lock is gone; without this wait the clean-up could still find
    // the file held.
    waitpid(child, &status, 0);
    for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
        close(fd);
    }
    EXPECT_EQ(RemoveLeftoversOfSavesInFolder(m_temporary.Path()), 1);
    EXPECT_EQ(NamesIn(m_temporary.Path()), everything);
    EXPECT_EQ(ReadText(PathOf("linked")), "another name of it\n");
}

TEST_F(SaveLeftoversTest, ASymbolicLinksLeftoversAreCleanedBesideItsTarget)
{
    const std::string real = m_temporary.Path() + "/real";
    mkdir(real.c_str(), 0700);
    WriteText(real + "/notes.txt", "old\n", 0644);
    const std::string link = PathOf("link.txt");
    symlink((real + "/notes.txt").c_str(), link.c_str());
    KilledSaveOf(link);
    // The target and its leftover, both in the folder the link leads to.
    ASSERT_EQ(NamesIn(real).size(), 2u);
    EXPECT_EQ(RemoveLeftoversOfSaves(link.c_str()), 1);
    EXPECT_EQ(NamesIn(real), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(ReadText(link), "old\n");
}

TEST_F(SaveLeftoversTest, TheFolderWideCleanUpTakesEveryFilesLeftovers)
{
    for (const char* name : {"local_settings.txt", "recent_files.txt", "a"}) {
        WriteText(PathOf(name), "old\n", 0644);
        KilledSaveOf(PathOf(name));
    }
    // A save of a file that was not there yet.
    KilledSaveOf(PathOf("opened_files.prj"));
    // Three files, a leftover for each of them, and the leftover of the file that never came to
    // exist.
    ASSERT_EQ(NamesIn(m_temporary.Path()).size(), 7u);
    EXPECT_EQ(RemoveLeftoversOfSavesInFolder(m_temporary.Path()), 4);
    EXPECT_EQ(NamesIn(m_temporary.Path()),
              (std::set<std::string>{"a", "local_settings.txt", "recent_files.txt"}));
}
