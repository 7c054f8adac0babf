// Saves of files that other users share: through links in shared folders, in a group's folder,
// with access control lists, hard links, and on a full disk.

#include "support/small_file_system.h"
#include "support/test_accounts.h"
#include "unit/system/safe_file_writer_fixture.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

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

    static std::string Attribute(const std::string& path, const char* name)
    {
        std::vector<char> value(4096);
        const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
        return size < 0 ? "(none)" : std::string(value.data(), static_cast<size_t>(size));
    }
};

// An access control list as the kernel stores it: the owner, the group and the others, plus
// read access for one more user (which needs a mask).
std::string AccessControlList(uid_t reader)
{
    struct Entry {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    constexpr uint32_t kVersion = 2;
    constexpr uint32_t kNoId = static_cast<uint32_t>(-1);
    const Entry entries[] = {
        {0x01, 6, kNoId}, {0x02, 4, reader}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId},
    };
    std::string list(reinterpret_cast<const char*>(&kVersion), sizeof(kVersion));
    list.append(reinterpret_cast<const char*>(entries), sizeof(entries));
    return list;
}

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

// A member of the file's group who saves it must leave it to its owner and group, or the other
// members lose it. Only root may give a file to another owner, so the file is written in place.
// The owner's new file takes the group too, though without a set-group-ID folder it is born
// with the owner's own group.
TEST_F(SharedFileSaveTest, SavingAGroupsFileKeepsItsOwnerGroupAndMode)
{
    if (const std::string why = TestAccounts::Unavailable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    TestAccounts accounts;
    const gid_t team = accounts.AddGroup();
    const TestUser owner = accounts.AddUser({team});
    const TestUser member = accounts.AddUser({team});
    ASSERT_NE(team, 0u);

    const std::string folder = PathOf("team");
    std::filesystem::create_directory(folder);
    chown(folder.c_str(), owner.uid, team);
    const std::string path = folder + "/plan.txt";

    const struct {
        const TestUser* saver;
        mode_t folderMode;
    } rows[] = {{&member, 02770}, {&owner, 02770}, {&member, 0770}, {&owner, 0770}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.saver->name << " in a folder of mode " << std::oct
                                        << row.folderMode);
        chmod(folder.c_str(), row.folderMode);
        WriteText(path, "old plan", 0660);
        chown(path.c_str(), owner.uid, team);
        const std::string problems =
            RunAsUser(*row.saver, [&] { return Save(path, "new").reason; });
        EXPECT_EQ(problems, "");
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, owner.uid);
        EXPECT_EQ(status.st_gid, team);
        EXPECT_EQ(status.st_mode & 07777, 0660u);
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(NamesIn(folder), std::set<std::string>{"plan.txt"});
    }
}

TEST_F(SharedFileSaveTest, ExtendedAttributesAndAccessControlListsAreKept)
{
    const std::string path = PathOf("listed.txt");
    const struct {
        const char* name;
        std::string value;
    } rows[] = {
        {"user.scrivlet.note", "kept"},
        {"system.posix_acl_access", AccessControlList(4242)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteText(path, "old", 0640);
        if (setxattr(path.c_str(), row.name, row.value.data(), row.value.size(), 0) != 0) {
            GTEST_SKIP() << "the temporary folder's file system has no " << row.name << ": "
                         << strerror(errno);
        }
        const std::string before = Attribute(path, row.name);
        EXPECT_EQ(Save(path, "new").reason, "");
        EXPECT_EQ(ReadText(path), "new");
        EXPECT_EQ(Attribute(path, row.name), before);
        EXPECT_EQ(ModeOf(path), 0640u);
    }
}

TEST_F(SharedFileSaveTest, AFileWithOtherHardLinksIsSavedInPlaceForAllOfThem)
{
    const std::string path = PathOf("notes.txt");
    const std::string other = PathOf("other.txt");
    WriteText(path, "old", 0640);
    std::filesystem::create_hard_link(path, other);

    EXPECT_EQ(Save(path, "new").reason, "");
    EXPECT_EQ(ReadText(other), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    EXPECT_EQ(ModeOf(other), 0640u);
    EXPECT_EQ(NamesIn(m_temporary.Path()), (std::set<std::string>{"notes.txt", "other.txt"}));
}

// A new file that does not fit leaves the old one whole. In place, the copy of the old content
// must fit first; when the new content then fails part way, the copy stays and is named.
TEST_F(SharedFileSaveTest, SaveOntoAFullDiskKeepsTheOldContent)
{
    constexpr size_t kPage = 4096;
    const SmallFileSystem disk(16 * kPage);
    if (!disk.Unavailable().empty()) {
        GTEST_SKIP() << disk.Unavailable();
    }
    const std::string path = disk.Path() + "/notes.txt";
    const std::string link = disk.Path() + "/link.txt";

    const struct {
        const char* name;
        size_t oldSize;
        bool hardLinked;
        bool copyKept;
    } rows[] = {
        {"replaced", 6 * kPage, false, false},
        {"in place, copy fits", 4 * kPage, true, true},
        {"in place, copy does not fit", 9 * kPage, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string old(row.oldSize, 'o');
        WriteText(path, old, 0640);
        if (row.hardLinked) {
            std::filesystem::create_hard_link(path, link);
        }
        const SaveFailure failure = Save(path, std::string(20 * kPage, 'n'));
        EXPECT_EQ(failure.reason, "No space left on device");
        std::set<std::string> left = {"notes.txt"};
        if (row.hardLinked) {
            left.insert("link.txt");
        }
        if (row.copyKept) {
            ASSERT_EQ(failure.keptCopy.rfind(disk.Path() + "/.notes.txt.", 0), 0u)
                << failure.keptCopy;
            EXPECT_EQ(ReadText(failure.keptCopy), old);
            left.insert(failure.keptCopy.substr(disk.Path().size() + 1));
        } else {
            EXPECT_EQ(failure.keptCopy, "");
            EXPECT_EQ(ReadText(path), old);
        }
        EXPECT_EQ(NamesIn(disk.Path()), left);
        EXPECT_EQ(ModeOf(path), 0640u);
        for (const std::string& name : left) {
            std::filesystem::remove(disk.Path() + "/" + name);
        }
    }
}
