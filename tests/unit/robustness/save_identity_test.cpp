// A save keeps the file it replaces: its owner, group, mode and other hard
// links, and a symbolic link's target, which is written in place; it follows
// a link only as the kernel lets the user, and its temporary names cannot be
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
}

// The kernel's link protection, on for the one test where root may set it
// (Debian turns it on by default; a container may have it off), and given
// back as it was.
class ProtectedLinks {
public:
    ProtectedLinks()
    {
        // Test runs side by side on one machine take turns, so that one
        // giving the setting back cannot turn it off under another.
        turn_ = open("/tmp/pbond-protected-symlinks.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (turn_ >= 0) {
            flock(turn_, LOCK_EX);
        }
        std::ifstream(path_) >> before_;
        if (before_ == 0 && geteuid() == 0) {
            std::ofstream(path_) << 1;
        }
    }
    ~ProtectedLinks()
    {
        if (before_ == 0 && on()) {
            std::ofstream(path_) << 0;
        }
        if (turn_ >= 0) {
            close(turn_); // and with it the turn
        }
    }
    ProtectedLinks(const ProtectedLinks&) = delete;
    ProtectedLinks& operator=(const ProtectedLinks&) = delete;
    bool on() const
    {
        int now = 0;
        std::ifstream(path_) >> now;
        return now == 1;
    }
    int before() const { return before_; }

private:
    static constexpr const char* path_ = "/proc/sys/fs/protected_symlinks";
    int before_ = 0;
    int turn_ = -1;
};

// In a sticky folder anyone may write, a link planted by another user is not
// followed for this one. The save refuses and the file it points to stays as
// it was.
TEST_F(SaveIdentity, ALinkThePlanterOwnsInASharedFolderIsNotFollowed)
{
    const ProtectedLinks protection;
    if (geteuid() != 0 || !protection.on()) {
        GTEST_SKIP() << "needs root and fs.protected_symlinks=1, which could not be set (it is " << protection.before()
                     << ")";
    }
    ScratchDirectory victimHome;
    victimHome.write("secret", "the victim's own");
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    const std::string shared = dir.file("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string planted = shared + "/pbond.dat";
    ASSERT_TRUE(asNobody([&] { return symlink(victimHome.file("secret").c_str(), planted.c_str()) == 0; }));

    EXPECT_FALSE(save(planted));
    EXPECT_EQ(files.saveError, EACCES);
    EXPECT_EQ(victimHome.read("secret"), "the victim's own");
    EXPECT_TRUE(S_ISLNK(statOf(planted).st_mode));
}

} // namespace
