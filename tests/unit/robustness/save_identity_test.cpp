// A save keeps the file it replaces: its owner, group, mode and other hard
// links, and a symbolic link's target, which is written in place; it follows
// a link only as the kernel lets the user, and out of a shared folder only
// as pbond's own rule does, and its temporary names cannot be
// taken in advance. Cases that need another user run as root, the other
// user's side in a child process that has become nobody.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>

#include "market/market_test_support.h"
#include "market/table_store.h"

namespace {

constexpr uid_t nobodyUid = 65534;
constexpr gid_t nobodyGid = 65534;

struct SaveIdentity : ::testing::Test {
    SaveIdentity() { files.errorStatus = &status; }
    bool save(const std::string& path) { return saveMarketTable(files, sampleTable(), path.c_str()); }
    std::string newImage() const { return marketFileImage(sampleTable()); }

    ScratchDirectory dir;
    std::uint8_t status = 0;
    FileChannel files;
};

struct stat statOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// Runs `body` in a child that has become nobody (with these supplementary
// groups); true when it returned true.
bool asNobody(const std::function<bool()>& body, gid_t group = nobodyGid)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const gid_t groups[] = {group};
        const bool became = setgroups(1, groups) == 0 && setgid(nobodyGid) == 0 && setuid(nobodyUid) == 0;
        _exit(became && body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveIdentity, OwnerGroupAndModeStayWhenRootSavesAnotherUsersFile)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to own a file as another user";
    }
    const std::string table = dir.file("pbond.dat");
    dir.write("pbond.dat", "old");
    ASSERT_EQ(chown(table.c_str(), nobodyUid, nobodyGid), 0);
    ASSERT_EQ(chmod(table.c_str(), 0640), 0);
    ASSERT_TRUE(save(table));
    const struct stat st = statOf(table);
    EXPECT_EQ(st.st_uid, nobodyUid);
    EXPECT_EQ(st.st_gid, nobodyGid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("pbond.dat"), newImage());
    // Its owner can read it and save it again.
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    EXPECT_TRUE(asNobody([&] {
        FileChannel mine;
        std::uint8_t s = 0;
        mine.errorStatus = &s;
        MarketTable t;
        return loadMarketTable(mine, t, table.c_str()).loaded() && saveMarketTable(mine, t, table.c_str());
    }));
}

// A member of the file's group may write it but not make a new file its
// owner's: the save writes over it, and owner, group and mode stay. So it
// does in a folder the member cannot write at all.
TEST_F(SaveIdentity, AGroupMemberWritesTheFileInPlace)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a group member";
    }
    const gid_t shared = 4242;
    const std::string table = dir.file("pbond.dat");
    dir.write("pbond.dat", std::string(300, 'o')); // longer: cut to the table's 198 bytes
    ASSERT_EQ(chown(table.c_str(), 0, shared), 0);
    ASSERT_EQ(chmod(table.c_str(), 0664), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    const ino_t inode = statOf(table).st_ino;
    EXPECT_TRUE(asNobody([&] { return save(table); }, shared));
    const struct stat st = statOf(table);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, shared);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(dir.read("pbond.dat"), newImage());
    EXPECT_EQ(dir.names(), std::set<std::string>{"pbond.dat"});
}

TEST_F(SaveIdentity, HardLinksAndLinkTargetsKeepTheirFile)
{
    struct Case {
        const char* what;
        bool symbolic;
    };
    for (const Case c : {Case{"hard link", false}, Case{"symbolic link", true}}) {
        ScratchDirectory elsewhere;
        const std::string target = elsewhere.file("table.dat");
        const std::string table = dir.file("pbond.dat");
        elsewhere.write("table.dat", "old");
        ASSERT_EQ(chmod(target.c_str(), 0604), 0);
        ASSERT_EQ(c.symbolic ? symlink(target.c_str(), table.c_str()) : link(target.c_str(), table.c_str()), 0);
        const ino_t inode = statOf(target).st_ino;
        ASSERT_TRUE(save(table)) << c.what << ": " << saveFailureReason(files).view();
        EXPECT_EQ(statOf(target).st_ino, inode) << c.what;
        EXPECT_EQ(statOf(target).st_mode & 07777, 0604u) << c.what;
        EXPECT_EQ(elsewhere.read("table.dat"), newImage()) << c.what;
        EXPECT_EQ(S_ISLNK(statOf(table).st_mode), c.symbolic) << c.what;
        EXPECT_EQ(dir.read("pbond.dat"), newImage()) << c.what;
        EXPECT_EQ(dir.names(), std::set<std::string>{"pbond.dat"}) << c.what;
        unlink(table.c_str());
    }
}

// Names of the old fixed pattern taken in advance stop no save, and what
// saves of dead processes left goes at the next one: only this user's own,
// and none of a process still alive.
TEST_F(SaveIdentity, TemporaryNamesCannotBeTakenAndStaleOnesGo)
{
    const std::string pid = std::to_string(getpid());
    for (int n = 1; n <= 120; ++n) {
        dir.write("pbond.dat." + pid + "." + std::to_string(n) + ".tmp", "taken");
    }
    const pid_t dead = fork();
    if (dead == 0) {
        _exit(0);
    }
    waitpid(dead, nullptr, 0);
    const std::string deadName = "pbond.dat." + std::to_string(dead) + ".0123456789abcdef.tmp";
    const std::string othersName = "pbond.dat." + std::to_string(dead) + ".fedcba9876543210.tmp";
    const std::string aliveName = "pbond.dat.1.0123456789abcdef.tmp";
    // Names a save never makes, whoever wrote them, are the user's own.
    const std::string notOurs[] = {"pbond.dat." + std::to_string(dead) + ".notes.tmp",
                                   "pbond.dat." + std::to_string(dead) + ".0123456789ABCDEF.tmp",
                                   "pbond.dat." + std::to_string(dead) + ".0123456789abcde.tmp",
                                   "pbond.dat." + std::to_string(dead) + ".0123456789abcdef.tmp.tmp"};
    for (const std::string& name : notOurs) {
        dir.write(name, "the user's");
    }
    // Enough other files that the folder takes more than one read to list.
    for (int n = 0; n < 200; ++n) {
        dir.write("another file of the user's, number " + std::to_string(n) + ".txt", "kept");
    }
    dir.write(deadName, "left by a killed save");
    dir.write(othersName, "another user's");
    dir.write(aliveName, "a live process's");
    const bool otherUser = geteuid() == 0 && chown(dir.file(othersName).c_str(), nobodyUid, nobodyGid) == 0;

    ASSERT_TRUE(save(dir.file("pbond.dat"))) << saveFailureReason(files).view();
    EXPECT_EQ(dir.read("pbond.dat"), newImage());
    const std::set<std::string> names = dir.names();
    EXPECT_EQ(names.count(deadName), 0u);
    EXPECT_EQ(names.count(aliveName), 1u);
    EXPECT_EQ(names.count(othersName), otherUser ? 1u : 0u);
    EXPECT_EQ(names.count("pbond.dat." + pid + ".1.tmp"), 1u) << "this process is alive";
    for (const std::string& name : notOurs) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // Besides: pbond.dat, the live process's and (as root) the other user's.
    EXPECT_EQ(names.size(), 120u + std::size(notOurs) + 200u + 2u + (otherUser ? 1u : 0u)) << "only the stale one goes";
}

// In a sticky folder anyone may write to, a link is followed only when it is
// this user's or the folder owner's, whatever the kernel's own link
// protection says (it is often off in containers): another user's planted
// link is refused, naming its owner, for writing and for reading, and the
// file it points to stays as it was. Through a folder that is not shared, anyone's link is followed.
TEST_F(SaveIdentity, LinksOutOfASharedFolderAreFollowedOnlyForTheirOwnerOrTheFolders)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to plant a link as another user";
    }
    struct Case {
        const char* name;
        mode_t folderMode;
        bool nobodyOwnsFolder;
        bool nobodyOwnsLink;
        bool followed;
    } const cases[] = {
        {"another user's link in a shared folder", 01777, false, true, false},
        {"this user's own link in a shared folder", 01777, false, false, true},
        {"the folder owner's link in a shared folder", 01777, true, true, true},
        {"another user's link in a folder that is not sticky", 0777, false, true, true},
    };
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory victimHome;
        victimHome.write("secret", "the victim's own");
        const std::string shared = dir.file("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        if (c.nobodyOwnsFolder) {
            ASSERT_EQ(chown(shared.c_str(), nobodyUid, nobodyGid), 0);
        }
        const std::string planted = shared + "/pbond.dat";
        ASSERT_EQ(symlink(victimHome.file("secret").c_str(), planted.c_str()), 0);
        if (c.nobodyOwnsLink) {
            ASSERT_EQ(lchown(planted.c_str(), nobodyUid, nobodyGid), 0);
        }

        EXPECT_EQ(save(planted), c.followed);
        if (c.followed) {
            EXPECT_EQ(victimHome.read("secret"), newImage());
        } else {
            EXPECT_EQ(files.saveError, untrustedLink);
            EXPECT_EQ(saveFailureReason(files).view(), "a link of nobody in a folder anyone may write to");
            EXPECT_EQ(victimHome.read("secret"), "the victim's own");
            // Nor is it followed for reading.
            openPathForReading(files, planted.c_str());
            EXPECT_EQ(status, 5);
            EXPECT_EQ(files.readError, untrustedLink);
            EXPECT_EQ(files.fileMode, FileMode::closed);
        }
        EXPECT_TRUE(S_ISLNK(statOf(planted).st_mode));
        ASSERT_EQ(unlink(planted.c_str()), 0);
        ASSERT_EQ(rmdir(shared.c_str()), 0);
    }
}

} // namespace
