// Files that are not what the program expects: special files in place of
// its own, endless devices, binary garbage, a report of one huge line and a
// disk that fills up at save time. Nothing may wait, crash, or damage the
// last saved pbond.dat.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "market/editor.h"
#include "market/market_test_support.h"
#include "market/table_store.h"
#include "reports/report_files.h"
#include "shell/main_menu.h"
#include "support/full_disk.h"
#include "support/program_fixture.h"
#include "viewer/document_viewer.h"

namespace {

// Runs `body` in a child process and gives its exit code, or -1 when it did
// not end within the limit (it is killed then): a wait on a special file
// shows as a failure instead of a test run that never ends.
int exitCodeWithin(std::chrono::seconds limit, const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &waitStatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

constexpr auto patience = std::chrono::seconds(20);

// What stands where the program expects a regular file.
enum class Special { directory, fifoWithoutWriter, fifoWithWriter, zeroDevice, randomDevice, danglingLink };

struct SpecialCase {
    const char* label;
    Special kind;
};

constexpr SpecialCase specialCases[] = {
    {"directory", Special::directory},
    {"FIFO without writer", Special::fifoWithoutWriter},
    {"FIFO with a silent writer", Special::fifoWithWriter},
    {"link to /dev/zero", Special::zeroDevice},
    {"link to /dev/urandom", Special::randomDevice},
    {"dangling link", Special::danglingLink},
};

// Puts the special file in place under `name`. A FIFO's writer stays open
// (returned descriptor), so a reader that waited for data would wait forever.
int makeSpecial(Special kind, const std::string& name)
{
    switch (kind) {
    case Special::directory:
        EXPECT_EQ(0, mkdir(name.c_str(), 0700));
        break;
    case Special::fifoWithoutWriter:
        EXPECT_EQ(0, mkfifo(name.c_str(), 0600));
        break;
    case Special::fifoWithWriter:
        EXPECT_EQ(0, mkfifo(name.c_str(), 0600));
        return open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    case Special::zeroDevice:
        EXPECT_EQ(0, symlink("/dev/zero", name.c_str()));
        break;
    case Special::randomDevice:
        EXPECT_EQ(0, symlink("/dev/urandom", name.c_str()));
        break;
    case Special::danglingLink:
        EXPECT_EQ(0, symlink("nowhere/at/all", name.c_str()));
        break;
    }
    return -1;
}

struct HostileFiles : ::testing::Test {
    InScratchDirectory here;
    ScriptedProgram s;

    const ScratchDirectory& dir() const { return here.dir; }
    void editor(const std::string& keys) { s.runEditor(keys); }
};

// pbond.dat as anything but a regular file: the load finds nothing to read,
// the save refuses to write through it, the table stays and no file is left.
TEST_F(HostileFiles, SpecialMarketFileIsUnreadableAndNeverWrittenThrough)
{
    for (const SpecialCase& c : specialCases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory scratch;
        ASSERT_EQ(0, chdir(scratch.path.c_str()));
        const int writer = makeSpecial(c.kind, "pbond.dat");
        const int code = exitCodeWithin(patience, [&] {
            ScriptedProgram run;
            run.p().table = sampleTable();
            run.runEditor("\x1b");
            return sameData(run.p().table, sampleTable()) && run.p().files.fileMode == FileMode::closed ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(scratch.names(), (std::set<std::string>{"pbond.dat"}));
        struct stat st {};
        ASSERT_EQ(0, lstat("pbond.dat", &st));
        if (c.kind == Special::danglingLink) {
            // Nothing to read, like a missing file; the save makes a real one.
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(scratch.read("pbond.dat"), marketFileImage(sampleTable()));
        } else {
            EXPECT_FALSE(S_ISREG(st.st_mode));
        }
        if (writer >= 0) {
            close(writer);
        }
        ASSERT_EQ(0, chdir(dir().path.c_str()));
    }
}

// A special file in place of a report: the import stops with its message,
// the table is unchanged and the save keeps the old pbond.dat contents.
TEST_F(HostileFiles, SpecialReportFileStopsTheImportWithItsMessage)
{
    const std::string saved = marketFileImage(sampleTable());
    for (const char* report : {"holt1.txt", "holt2.txt"}) {
        for (const SpecialCase& c : specialCases) {
            SCOPED_TRACE(std::string(report) + " as " + c.label);
            ScratchDirectory scratch;
            ASSERT_EQ(0, chdir(scratch.path.c_str()));
            scratch.write("pbond.dat", saved);
            scratch.write("holt1.txt", exampleReport()); // replaced below when it is the special one
            scratch.write("holt2.txt", "");
            std::remove(report);
            const int writer = makeSpecial(c.kind, report);
            const std::string message = std::string(report) + " cannot be read";
            const int code = exitCodeWithin(patience, [&] {
                ScriptedProgram run;
                run.runEditor("h \x1b");
                return run.anyScreenShows(message) && run.p().files.fileMode == FileMode::closed && !run.con().exited
                           ? 0
                           : 1;
            });
            EXPECT_EQ(code, 0);
            EXPECT_EQ(scratch.read("pbond.dat"), saved);
            EXPECT_EQ(scratch.names(), (std::set<std::string>{"pbond.dat", "holt1.txt", "holt2.txt"}));
            if (writer >= 0) {
                close(writer);
            }
            ASSERT_EQ(0, chdir(dir().path.c_str()));
        }
    }
}

// A special file in place of a document: no document to show, only the
// notice that none was found; keys still work.
TEST_F(HostileFiles, SpecialDocumentShowsTheNotFoundNotice)
{
    for (const SpecialCase& c : specialCases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory scratch;
        ASSERT_EQ(0, chdir(scratch.path.c_str()));
        const int writer = makeSpecial(c.kind, "manual.txt");
        const int code = exitCodeWithin(patience, [&] {
            ScriptedProgram run;
            run.p().viewer.documentFolder = ""; // nowhere but here
            run.keys.press(scan::pageDown).type("\x1b");
            run.con().attribute = 31;
            showDocument(run.con(), run.p().files, run.p().viewer, '5');
            if (run.text(6, 4, 32) != "No readable manual.txt was found") {
                return 3;
            }
            // An empty line shows as blanks, with the zero that ends it.
            std::string emptyRow(80, ' ');
            emptyRow[4] = '\0';
            for (int r = 8; r <= 23; ++r) {
                if (run.row(r) != emptyRow) {
                    return 2;
                }
            }
            return run.row(3).find("* Users Manual *") != std::string::npos &&
                           run.p().files.fileMode == FileMode::closed
                       ? 0
                       : 1;
        });
        EXPECT_EQ(code, 0);
        if (writer >= 0) {
            close(writer);
        }
        ASSERT_EQ(0, chdir(dir().path.c_str()));
    }
}

std::string garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// Binary garbage in every file the program reads, through a whole run: the
// editor with both imports, the results, both documents and the exit. The
// garbage holds no keyword, so both imports stop; a pbond.dat of 198 bytes
// is read and written back unchanged, and one of any other size is no table,
// kept as it is.
TEST_F(HostileFiles, BinaryGarbageInEveryFileThroughAWholeRun)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const std::string table = garbage(seed % 2 == 0 ? 198 : 5000, seed);
        dir().write("pbond.dat", table);
        dir().write("holt1.txt", garbage(70000, seed + 10));
        dir().write("holt2.txt", garbage(3000, seed + 20));
        dir().write("holt3.txt", garbage(3000, seed + 30));
        dir().write("table.dat", garbage(50000, seed + 40));
        dir().write("manual.txt", garbage(20000, seed + 50));

        ScriptedProgram run;
        run.p().viewer.documentFolder = "";
        run.keys.type("2h l \x1b"
                      "1 ");
        run.keys.type("4").press(scan::pageDown).press(scan::pageDown).press(scan::down).type("\x1b");
        run.keys.type("5").press(scan::pageDown).press(scan::up).type("\x1b");
        run.keys.type("\x1b");
        EXPECT_EQ(startUp(run.p()), 0);
        EXPECT_TRUE(run.con().exited);
        EXPECT_EQ(run.keys.keysLeft(), 0u);
        EXPECT_EQ(run.p().files.fileMode, FileMode::closed);
        // A table is saved as it was read; 5000 bytes are no table, kept as
        // they are.
        EXPECT_EQ(dir().read("pbond.dat"), table);
        EXPECT_EQ(dir().names().size(), 6u);
    }
}

// A report of one line without a line feed: the reader goes through it once
// with its fixed 80-byte line, so memory stays flat and the import stops with
// its message, in well under a second a megabyte (one system call per byte
// took 18 s for 16 MB). The full 100 MB case is measured on the real program.
TEST_F(HostileFiles, HugeReportLineStopsTheImportInBoundedMemory)
{
    const std::size_t size = std::size_t{16} << 20; // as large as a report may be
    {
        std::string chunk(1 << 20, 'x');
        chunk.replace(100, 9, "Poors 500"); // beyond the 80 kept bytes: never seen
        std::ofstream out(dir().file("holt1.txt"), std::ios::binary);
        for (std::size_t done = 0; done < size; done += chunk.size()) {
            out << chunk;
        }
    }
    const int code = exitCodeWithin(std::chrono::seconds(20), [&] {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        ScriptedProgram run;
        run.runEditor("l \x1b");
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const bool shown = run.anyScreenShows("\"Poors 500\" not found in holt1.txt");
        const long grownKilobytes = after.ru_maxrss - before.ru_maxrss;
        return !shown ? 1 : grownKilobytes > 8 * 1024 ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
}

// A disk that fills up at save time, on a real (small) tmpfs: the old
// pbond.dat stays whole and no temporary file is left. Needs the right to
// mount; the file channel's tests cover the same failure by a size limit.
TEST_F(HostileFiles, FullDiskAtSaveKeepsTheOldFile)
{
    const std::string mountPoint = dir().file("disk");
    ASSERT_EQ(0, mkdir(mountPoint.c_str(), 0700));
    if (!mountSmallDisk(mountPoint)) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    ASSERT_EQ(0, chdir(mountPoint.c_str()));
    const std::string old = marketFileImage(sampleTable());
    {
        std::ofstream(mountPoint + "/pbond.dat", std::ios::binary) << old;
    }
    ASSERT_TRUE(fillFreeSpace("filler"));

    editor("d15\r\x1b "); // a key for the message that the save failed
    EXPECT_EQ(s.p().table.asOfDay, 15);
    std::ifstream in(mountPoint + "/pbond.dat", std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(now, old);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint)) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"pbond.dat", "filler"}));

    // Room again: the same save goes through.
    ASSERT_EQ(0, unlink("filler"));
    editor("d15\r\x1b");
    std::ifstream again(mountPoint + "/pbond.dat", std::ios::binary);
    const std::string after{std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()};
    EXPECT_EQ(after.size(), 198u);
    EXPECT_EQ(after.substr(0, 2), std::string("\x0f\x00", 2));

    ASSERT_EQ(0, chdir(dir().path.c_str()));
    umount2(mountPoint.c_str(), MNT_DETACH);
}

} // namespace
