// Saves of files that other users share.

#include "support/test_accounts.h"
#include "unit/system/safe_file_writer_fixture.h"

#include <unistd.h>


namespace {

class SharedFileSaveTest : public SafeFileWriterTest
{
protected:
    void SetUp() override
    {
        // Other users must reach into the test's folder.
        chmod(m_temporary.Path().c_str(), 0755);
    }

    static uid_t OwnerOf(const std::string& path)
    {
        struct stat status;
        return lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
    }
};

}  // namespace

// Anyone may plant a link in /tmp: saving through it would let them choose which of the user's
// files is replaced. The kernel's protected_symlinks rule decides which links are followed.
TEST_F(SharedFileSaveTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (const std::string why = TestAccounts::Unavailable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    TestAccounts accounts;
    const TestUser saver = accounts.AddUser();
    const TestUser planter = accounts.AddUser();

    const std::string own = PathOf("own");
    std::filesystem::create_directory(own);
    chown(own.c_str(), saver.uid, saver.gid);
    const std::string shared = PathOf("shared");
    std::filesystem::create_directory(shared);
    chmod(shared.c_str(), 01777);
    const std::string open = PathOf("open");  // world-writable, but not sticky
    std::filesystem::create_directory(open);
    chmod(open.c_str(), 0777);
    const std::string target = own + "/report.txt";

    const struct {
        std::string link;
        std::string linkText;
        uid_t linkOwner;
        std::string saveAs;  // the path saved; the link when empty
        bool followed;
    } rows[] = {
        {shared + "/report.txt", target, planter.uid, "", false},
        {shared + "/folder", own, planter.uid, shared + "/folder/report.txt", false},
        {shared + "/hops.txt", "report.txt", saver.uid, "", false},  // then through the first
        {shared + "/mine.txt", target, saver.uid, "", true},
        {shared + "/root.txt", target, 0, "", true},  // the folder's owner's
        {open + "/report.txt", target, planter.uid, "", true},
    };
    for (const auto& row : rows) {
        const std::string saved = row.saveAs.empty() ? row.link : row.saveAs;
        SCOPED_TRACE(saved);
        WriteText(target, "the saver's own file", 0644);
        chown(target.c_str(), saver.uid, saver.gid);
        std::filesystem::create_symlink(row.linkText, row.link);
        lchown(row.link.c_str(), row.linkOwner, row.linkOwner);

        const std::string problems = RunAsUser(saver, [&] {
            const SaveFailure failure = Save(saved, "new");
            if (failure.reason.empty() == row.followed &&
                failure.sharedFolderLink == !row.followed) {
                return std::string();
            }
            return "failed with \"" + failure.reason + "\"";
        });
        EXPECT_EQ(problems, "");
        EXPECT_EQ(ReadText(target), row.followed ? "new" : "the saver's own file");
        EXPECT_TRUE(std::filesystem::is_symlink(row.link));
        EXPECT_EQ(OwnerOf(target), saver.uid);
    }
}
