// A save that fails on a real file system, through the whole program: a
// read-only pbond.dat, a directory the user cannot write, a file size limit,
// a full disk and a rename the system refuses. Each case runs in a child
// process of its own, which may give up root, limit its file size or mount in
// a mount namespace of its own, and reports what it saw. In each: the message
// and its reason, the edit kept on entry 2, the question on the menu, the exit
// with status 0, the old file whole and nothing beside it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "market/market_test_support.h"
#include "shell/main_menu.h"
#include "support/full_disk.h"
#include "support/program_fixture.h"

namespace {

// Entry 2, day 15, Esc (the save fails: the message), a key (the menu), entry
// 2 again (the kept edit), Esc (the message again), a key, Esc on the menu
// (the question) and Esc again to leave.
constexpr const char* keys = "2d15\r\x1b 2\x1b \x1b\x1b";
// The key waits that show them: 2 to 4 are the day prompt's keys.
constexpr std::size_t titlePageWait = 0;
constexpr std::size_t firstMessageWait = 6;
constexpr std::size_t menuAgainWait = 7;
constexpr std::size_t editorAgainWait = 8;
constexpr std::size_t secondMessageWait = 9;
constexpr std::size_t questionWait = 11;

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's run in the current directory, as lines of key=value.
std::string runAndReport(const std::string& oldFile)
{
    ScriptedProgram run;
    run.keys.type(keys);
    const int status = startUp(run.p());
    const auto& screens = run.keys.screensAtWaits;
    const auto rowAt = [&screens](std::size_t wait, int row) {
        return wait < screens.size() ? screens[wait].substr(static_cast<std::size_t>(row) * 81, 80) : "(no wait)";
    };
    std::ostringstream out;
    out << "message=" << rowAt(firstMessageWait, 16) << '\n';
    out << "message again=" << rowAt(secondMessageWait, 16) << '\n';
    out << "day on entry 2=" << rowAt(editorAgainWait, 4) << '\n';
    out << "question=" << rowAt(questionWait, 17) << '\n';
    out << "menu drawn again="
        << (menuAgainWait < screens.size() && screens[menuAgainWait] == screens[titlePageWait] ? "yes" : "no") << '\n';
    out << "end=status " << status << (run.con().exited ? ", left" : ", not left") << ", " << run.keys.keysLeft()
        << " keys left\n";
    out << "pbond.dat=" << (fileBytes("pbond.dat") == oldFile ? "whole" : "changed") << '\n';
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    out << "files=";
    for (const std::string& name : names) {
        out << name << ' ';
    }
    out << '\n';
    return out.str();
}

// Runs `body` in a child process; its key=value lines come back as a map.
std::map<std::string, std::string> reportFromChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return {{"child", "no pipe"}};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const std::string report = body();
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    std::map<std::string, std::string> report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        report[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    report["child"] = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0 ? "ended" : "failed";
    return report;
}

// How a case makes the save fail. It runs in the child, in the directory
// that holds the old pbond.dat, and gives null when all is ready, otherwise
// why the case cannot run here.
using Prepare = const char* (*)(const std::string& directory);

const char* readOnlyFile(const std::string&)
{
    return chmod("pbond.dat", 0444) == 0 ? nullptr : "cannot make pbond.dat read-only";
}

// Root may write anywhere: as root the run goes on as nobody, for whom the
// directory is readable but not writable, and pbond.dat its own, so the save
// needs a new file beside it.
const char* unwritableDirectory(const std::string& directory)
{
    if (geteuid() != 0) {
        return chmod(directory.c_str(), 0555) == 0 ? nullptr : "cannot make the directory read-only";
    }
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    if (chmod(directory.c_str(), 0755) != 0 || chown("pbond.dat", uid, gid) != 0) {
        return "cannot open the directory to nobody";
    }
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        return "cannot become nobody";
    }
    return nullptr;
}

// Stands in for a full disk where no disk can be mounted.
const char* fileSizeLimit(const std::string&)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? nullptr : "cannot limit the file size";
}

// The child's mounts are its own and vanish with it.
bool privateMounts()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The old pbond.dat on a small tmpfs with no block left.
const char* fullDisk(const std::string& directory)
{
    const std::string disk = directory + "/disk";
    if (mkdir(disk.c_str(), 0700) != 0 || !privateMounts() || !mountSmallDisk(disk)) {
        return "cannot mount a tmpfs here";
    }
    std::ofstream(disk + "/pbond.dat", std::ios::binary) << fileBytes("pbond.dat");
    if (chdir(disk.c_str()) != 0 || !fillFreeSpace("filler")) {
        return "cannot fill the tmpfs";
    }
    return nullptr;
}

// pbond.dat mounted over itself: the same writable file, so every step of
// the save works up to the rename, which a mount point refuses.
const char* renameRefused(const std::string& directory)
{
    const std::string file = directory + "/pbond.dat";
    if (!privateMounts() || mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return "cannot bind-mount a file here";
    }
    return nullptr;
}

struct SaveFailure {
    const char* name;
    Prepare prepare;
    const char* reason; // as the message gives it
    const char* files;  // what the directory holds afterwards
};

constexpr SaveFailure saveFailures[] = {
    {"ReadOnlyFile", readOnlyFile, "permission denied", "pbond.dat "},
    {"UnwritableDirectory", unwritableDirectory, "permission denied", "pbond.dat "},
    {"FileSizeLimit", fileSizeLimit, "file too large", "pbond.dat "},
    {"FullDisk", fullDisk, "disk full", "filler pbond.dat "},
    {"RenameRefused", renameRefused, "file in use", "pbond.dat "},
};

// Test names and failure reports show a case by its name.
void PrintTo(const SaveFailure& c, std::ostream* out)
{
    *out << c.name;
}

std::string fullRow(const std::string& text)
{
    return std::string(TextLine(text).padTo(TextLine::capacity).view());
}

struct SaveFailureTest : ::testing::TestWithParam<SaveFailure> {
    InScratchDirectory here;
};

TEST_P(SaveFailureTest, SaysWhyKeepsTheEditAndLeavesTheOldFileWhole)
{
    const SaveFailure& c = GetParam();
    const std::string oldFile = marketFileImage(sampleTable());
    here.dir.write("pbond.dat", oldFile);
    std::map<std::string, std::string> report = reportFromChild([&]() -> std::string {
        if (const char* why = c.prepare(here.dir.path); why != nullptr) {
            return std::string("skip=") + why + ": " + std::strerror(errno) + "\n";
        }
        return runAndReport(oldFile);
    });
    if (report.count("skip") != 0) {
        GTEST_SKIP() << report["skip"];
    }
    const std::string message = fullRow(std::string("pbond.dat not saved: ") + c.reason + " - edits kept, press a key");
    EXPECT_EQ(report["child"], "ended");
    EXPECT_EQ(report["message"], message);
    EXPECT_EQ(report["message again"], message);
    EXPECT_EQ(report["day on entry 2"], fullRow("day       15"));
    const std::string shade(14, '\xB2');
    EXPECT_EQ(report["question"], shade + "pbond.dat not saved: Esc again leaves without saving" + shade);
    EXPECT_EQ(report["menu drawn again"], "yes");
    EXPECT_EQ(report["end"], "status 0, left, 0 keys left");
    EXPECT_EQ(report["pbond.dat"], "whole");
    EXPECT_EQ(report["files"], c.files);
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveFailureTest, ::testing::ValuesIn(saveFailures),
                         [](const ::testing::TestParamInfo<SaveFailure>& param) { return param.param.name; });

} // namespace
