#include "console/file_channel.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "robustness/system_faults.h"
#include "support/scratch_directory.h"

namespace {

struct FileChannelTest : ::testing::Test {
    std::uint8_t status = 0;
    FileChannel channel;
    ScratchDirectory dir;

    FileChannelTest() { channel.errorStatus = &status; }
    TextLine name(const std::string& file) const { return TextLine(dir.file(file)); }
};

TEST_F(FileChannelTest, CloseWithNothingOpen)
{
    closeFile(channel);
    EXPECT_EQ(status, 95);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

TEST_F(FileChannelTest, MissingFileAndMissingDirectory)
{
    openForReading(channel, name("absent.dat"));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    openForReading(channel, name("nowhere/absent.dat"));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

// The system's error stands beside the code: the code for the screens, the
// error for saying why.
TEST_F(FileChannelTest, StatusCarriesTheSystemsError)
{
    openForReading(channel, name("absent.dat"));
    EXPECT_EQ(channelStatus(channel).code, 2);
    EXPECT_EQ(channelStatus(channel).systemError, ENOENT);
    dir.write("one.txt", "x");
    openForReading(channel, name("one.txt"));
    EXPECT_EQ(channelStatus(channel).systemError, 0);
    TextLine line;
    readTextLine(channel, line);
    readTextLine(channel, line);
    EXPECT_EQ(channelStatus(channel).code, 99);
    EXPECT_EQ(channelStatus(channel).systemError, 0) << "the end of a file is no failed system call";
    closeFile(channel);
}

TEST_F(FileChannelTest, WrongModeAndSecondOpen)
{
    TextLine line("x");
    unsigned char byte = 7;
    EXPECT_TRUE(bufferedBytes(channel).empty());
    EXPECT_EQ(status, 98);
    readTextLine(channel, line);
    EXPECT_EQ(status, 98);
    EXPECT_TRUE(line.empty());
    writeBytes(channel, &byte, 1);
    EXPECT_EQ(status, 97);

    dir.write("a.txt", "abc");
    openForReading(channel, name("a.txt"));
    ASSERT_EQ(status, 0);
    writeBytes(channel, &byte, 1);
    EXPECT_EQ(status, 97);
    openForReading(channel, name("a.txt"));
    EXPECT_EQ(status, 254);
    createPathForWriting(channel, dir.file("b.txt").c_str());
    EXPECT_EQ(status, 254);
    EXPECT_EQ(channel.fileMode, FileMode::reading);
    closeFile(channel);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"a.txt"}));
}

TEST_F(FileChannelTest, BufferedReadGivesTheBytesThenTheEnd)
{
    dir.write("short.dat", "\x01\x02\x03");
    openForReading(channel, name("short.dat"));
    const std::span<const unsigned char> block = bufferedBytes(channel);
    EXPECT_EQ(status, 0);
    const std::vector<unsigned char> expected = {1, 2, 3};
    EXPECT_EQ(std::vector<unsigned char>(block.begin(), block.end()), expected);
    takeBuffered(channel, 2);
    const std::span<const unsigned char> rest = bufferedBytes(channel);
    ASSERT_EQ(rest.size(), 1U);
    EXPECT_EQ(rest[0], 3);
    takeBuffered(channel, 1);
    EXPECT_TRUE(bufferedBytes(channel).empty());
    EXPECT_EQ(status, 99);
    closeFile(channel);
}

TEST_F(FileChannelTest, ReadTextLine)
{
    using Lines = std::vector<std::pair<std::string, int>>;
    const std::string x80(80, 'x');
    const std::pair<std::string, Lines> cases[] = {
        {"abc", {{"abc", 99}, {"", 99}, {"", 99}}},
        {"one\r\ntwo\r\n", {{"one", 0}, {"two", 0}, {"", 99}}},
        {std::string(85, 'y'), {{std::string(80, 'y'), 96}, {"yyyyy", 99}}},
        // From the second line on the skipped line feed counts: 79 fit.
        {"a\r\n" + x80, {{"a", 0}, {std::string(79, 'x'), 96}, {"x", 99}}},
        // Cut just before its carriage return: an extra empty line follows.
        {x80 + "\r\nz", {{x80, 96}, {"", 0}, {"z", 99}}},
        {std::string("ab\0cd", 5), {{"ab", 0}, {"cd", 99}}},
        // Line feeds alone end lines as well, empty ones included.
        {"lf\nonly\n", {{"lf", 0}, {"only", 0}, {"", 99}}},
        {"a\n\nb", {{"a", 0}, {"", 0}, {"b", 99}}},
        {"", {{"", 99}}},
        {"one\r\n\r\ntwo", {{"one", 0}, {"", 0}, {"two", 99}}},
        // No line feed is skipped in front, so 80 fit on every line.
        {"a\n" + x80 + "\nz", {{"a", 0}, {x80, 96}, {"", 0}, {"z", 99}}},
        // Only the line feed right after a carriage return belongs to it.
        {"a\r\n\nb\rc\n", {{"a", 0}, {"", 0}, {"b", 0}, {"c", 0}, {"", 99}}},
    };
    for (const auto& [content, lines] : cases) {
        dir.write("t.txt", content);
        openForReading(channel, name("t.txt"));
        ASSERT_EQ(status, 0);
        for (const auto& [text, code] : lines) {
            TextLine got("stale");
            readTextLine(channel, got);
            EXPECT_EQ(got.view(), text) << content;
            EXPECT_EQ(status, code) << content << " / " << text;
        }
        closeFile(channel);
    }
}

// A line is read out of the channel's 64 KiB blocks: its ends fall the same
// where a block ends inside it, between a carriage return and its line feed,
// or before its 80th byte.
TEST_F(FileChannelTest, ReadTextLineAcrossReadBlocks)
{
    constexpr std::size_t block = sizeof(BufferedReader::buffer);
    struct Case {
        const char* what;
        std::size_t tailAt; // bytes before the block's end where the tail starts
        std::string tail;
        std::vector<std::pair<std::string, int>> lines;
    };
    const Case cases[] = {
        {"a carriage return last in the block", 6, "abcde\r\nz", {{"abcde", 0}, {"z", 99}}},
        {"a line over the block's end", 5, "abcdefghij\r\n", {{"abcdefghij", 0}, {"", 99}}},
        {"a line cut at its 80th byte past the block's end", 30, std::string(85, 'c'),
         {{std::string(80, 'c'), 96}, {"ccccc", 99}}},
    };
    for (const Case& c : cases) {
        // Lines of 40 bytes in front of the tail, after a shorter first one.
        const std::size_t front = block - c.tailAt;
        const std::size_t first = front % 40;
        std::string content = first == 0 ? "" : std::string(first - 1, 'g') + "\n";
        while (content.size() < front) {
            content += std::string(39, 'f') + "\n";
        }
        dir.write("blocks.txt", content + c.tail);
        openForReading(channel, name("blocks.txt"));
        ASSERT_EQ(status, 0);
        TextLine got;
        for (std::size_t i = 0; i < front / 40 + (first == 0 ? 0 : 1); ++i) {
            readTextLine(channel, got);
            ASSERT_EQ(status, 0) << c.what;
        }
        for (const auto& [text, code] : c.lines) {
            readTextLine(channel, got);
            EXPECT_EQ(got.view(), text) << c.what;
            EXPECT_EQ(status, code) << c.what;
        }
        closeFile(channel);
    }
}

TEST_F(FileChannelTest, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(0, mkfifo(dir.file("fifo").c_str(), 0600));
    ASSERT_EQ(0, mkdir(dir.file("sub").c_str(), 0700));
    for (const char* special : {"fifo", "sub"}) {
        openForReading(channel, name(special));
        EXPECT_EQ(status, 5) << special;
        EXPECT_EQ(channel.fileMode, FileMode::closed) << special;
    }
    openPathForReading(channel, "/dev/zero");
    EXPECT_EQ(status, 5);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

TEST_F(FileChannelTest, LongPathForReading)
{
    std::string deep = dir.path;
    for (int i = 0; i < 6; ++i) {
        deep += "/a-rather-long-directory-name";
        ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    }
    const std::string file = deep + "/manual.txt";
    ASSERT_GT(file.size(), 80u);
    std::ofstream(file) << "hello\r\n";
    openPathForReading(channel, file.c_str());
    ASSERT_EQ(status, 0);
    TextLine got;
    readTextLine(channel, got);
    EXPECT_EQ(got, "hello");
    closeFile(channel);
}

TEST_F(FileChannelTest, SaveReplacesTheFileOnlyAtClose)
{
    dir.write("pbond.dat", "old contents");
    createPathForWriting(channel, dir.file("pbond.dat").c_str());
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channel.fileMode, FileMode::writing);
    writeBytes(channel, "new", 3);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("pbond.dat"), "old contents");
    EXPECT_EQ(dir.names().size(), 2u); // the temporary file beside it
    closeFile(channel);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(dir.read("pbond.dat"), "new");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"pbond.dat"}));

    // A new file, and a save through a symbolic link, which stays a link.
    ASSERT_EQ(0, symlink("pbond.dat", dir.file("link.dat").c_str()));
    createPathForWriting(channel, dir.file("link.dat").c_str());
    writeBytes(channel, "linked", 6);
    closeFile(channel);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("pbond.dat"), "linked");
    struct stat st {};
    ASSERT_EQ(0, lstat(dir.file("link.dat").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileChannelTest, ReadOnlyTargetRefusedForEveryUser)
{
    dir.write("pbond.dat", "kept");
    ASSERT_EQ(0, chmod(dir.file("pbond.dat").c_str(), 0444));
    createPathForWriting(channel, dir.file("pbond.dat").c_str());
    EXPECT_EQ(status, 5);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    writeBytes(channel, "x", 1);
    EXPECT_EQ(status, 97);
    closeFile(channel);
    EXPECT_EQ(status, 95);
    EXPECT_EQ(channel.saveError, EACCES) << "the create's error, not the later steps' codes";
    EXPECT_EQ(dir.read("pbond.dat"), "kept");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"pbond.dat"}));
}

TEST_F(FileChannelTest, SaveIntoMissingDirectory)
{
    createPathForWriting(channel, dir.file("nowhere/pbond.dat").c_str());
    EXPECT_EQ(status, 3);
    EXPECT_EQ(channel.saveError, ENOENT);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

// The target turns into a directory between the create and the close: the
// rename fails, the directory keeps what is in it, the temporary file goes,
// and the error says why. The next save starts with no error.
TEST_F(FileChannelTest, FailedRenameLeavesTheTargetAndNoTemporary)
{
    dir.write("pbond.dat", "old");
    createPathForWriting(channel, dir.file("pbond.dat").c_str());
    ASSERT_EQ(status, 0);
    writeBytes(channel, "new", 3);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(0, unlink(dir.file("pbond.dat").c_str()));
    ASSERT_EQ(0, mkdir(dir.file("pbond.dat").c_str(), 0700));
    dir.write("pbond.dat/inside", "kept");
    closeFile(channel);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(channel.saveError, EISDIR);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"pbond.dat"}));
    EXPECT_EQ(dir.read("pbond.dat/inside"), "kept");

    createPathForWriting(channel, dir.file("other.dat").c_str());
    writeBytes(channel, "new", 3);
    closeFile(channel);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(channel.saveError, 0);
    EXPECT_EQ(dir.read("other.dat"), "new");
}

// A file whose status cannot be read is no file of the wrong kind: the
// error is the system's.
TEST_F(FileChannelTest, FailedStatusOfAnOpenedFileSaysWhy)
{
    dir.write("pbond.dat", "old");
    {
        const ArmedFaults failingStatus{{SystemCall::fstat, 1, EIO}};
        openForReading(channel, name("pbond.dat"));
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(channelStatus(channel).systemError, EIO);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
}

// The disk fails the flush before the rename: nothing replaces the old file,
// the temporary goes, and the error says why.
TEST_F(FileChannelTest, FailedFlushLeavesOldFileAndNoTemporary)
{
    dir.write("pbond.dat", "old");
    createPathForWriting(channel, dir.file("pbond.dat").c_str());
    ASSERT_EQ(status, 0);
    writeBytes(channel, "new", 3);
    ASSERT_EQ(status, 0);
    {
        const ArmedFaults failingDisk{{SystemCall::fsync, 1, EIO}};
        closeFile(channel);
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(channel.saveError, EIO);
    EXPECT_EQ(channelStatus(channel).systemError, EIO);
    EXPECT_EQ(channel.fileMode, FileMode::closed);
    EXPECT_EQ(dir.read("pbond.dat"), "old");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"pbond.dat"}));
}

// Runs `child` in a forked process and returns its wait status.
template <typename Body> int inChild(Body child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    return waitStatus;
}

TEST_F(FileChannelTest, FailedWriteLeavesOldFileAndNoTemporary)
{
    const std::string old(198, 'o');
    dir.write("pbond.dat", old);
    // A file size limit makes the write fail part way, as a full disk would.
    const int waitStatus = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        createPathForWriting(channel, dir.file("pbond.dat").c_str());
        const std::string fresh(198, 'n');
        writeBytes(channel, fresh.data(), fresh.size());
        const std::uint8_t writeStatus = status;
        closeFile(channel);
        _exit(writeStatus == 255 && status == 255 && channel.saveError == EFBIG && channel.fileMode == FileMode::closed
                  ? 0
                  : 1);
    });
    ASSERT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), 0);
    EXPECT_EQ(dir.read("pbond.dat"), old);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"pbond.dat"}));
}

TEST_F(FileChannelTest, SaveKilledInTheMiddleLeavesOldFileWhole)
{
    const std::string old(198, 'o');
    dir.write("pbond.dat", old);

    // Dies between its writes and the close.
    inChild([&] {
        createPathForWriting(channel, dir.file("pbond.dat").c_str());
        writeBytes(channel, "partial", 7);
        _exit(0);
    });
    EXPECT_EQ(dir.read("pbond.dat"), old);

    // Killed while it writes a large file through the same path.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t pid = fork();
    if (pid == 0) {
        createPathForWriting(channel, dir.file("pbond.dat").c_str());
        static char block[1 << 16] = {};
        for (int i = 0; i < 1 << 12; ++i) {
            writeBytes(channel, block, sizeof block);
            if (i == 4) {
                (void)!write(ready[1], "w", 1);
            }
        }
        closeFile(channel);
        _exit(0);
    }
    char signalByte = 0;
    ASSERT_EQ(1, read(ready[0], &signalByte, 1));
    kill(pid, SIGKILL);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(waitStatus));
    EXPECT_EQ(dir.read("pbond.dat"), old);

    // The next save still goes through.
    createPathForWriting(channel, dir.file("pbond.dat").c_str());
    writeBytes(channel, "after", 5);
    closeFile(channel);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("pbond.dat"), "after");
}

} // namespace
