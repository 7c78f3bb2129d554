/*
 * Checks the signal handlers by raising real signals in forked children and judging each child by
 * its wait status and output. Stop signals only set a flag that the program reads later. Fatal
 * signals must write the saved reset, restore the terminal modes and still kill the process. In
 * the children, handlers or a reset are set up first, then installTerminalSignals runs, then the
 * signal is raised.
 */
#include "frontend/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// The handlers are process-wide, so every case runs in a child of its own;
// the child's exit code names the first check that failed (0: none).
namespace {

constexpr std::chrono::seconds childTimeout{10};

struct ChildEnd {
    int status = 0;
    std::string output; // what the child wrote to standard output
};

// Runs body in a forked child, with standard output going to a pipe, and returns how the child
// ended and what it wrote. What body returns becomes the exit code. The caller keeps ownership of
// standardInput.
template <typename Body> ChildEnd runInChild(Body body, int standardInput = -1)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    // Text still buffered would be copied into the child by the fork, and a flush there would put
    // it in the pipe with the output under test.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (standardInput >= 0) {
            dup2(standardInput, STDIN_FILENO);
        }
        // A fatal signal is meant to end the child; it need not leave a core.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // _exit leaves out the exit handlers and stream flushing that the child inherited from the
        // test program.
        _exit(body());
    }
    // While the parent held a write end, read would never report the end of the output, and each
    // child would run into the timeout.
    close(pipeEnds[1]);
    ChildEnd end;
    // A child caught in its handler is killed rather than left to hang the
    // test, however much it writes meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + childTimeout;
    pollfd output{pipeEnds[0], POLLIN, 0};
    char buffer[256];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The time left is worked out anew each round, so a child that keeps writing cannot push
        // the deadline back. A timeout and a failed poll both give -1, while 0 from read means the
        // child's output has closed.
        const ssize_t n = left.count() > 0 && poll(&output, 1, static_cast<int>(left.count())) > 0
                              ? read(pipeEnds[0], buffer, sizeof buffer)
                              : -1;
        if (n <= 0) {
            if (n < 0) {
                kill(child, SIGKILL);
            }
            break;
        }
        // Output is read to the end so that the child never blocks on a full pipe, but only the
        // start is kept: at most 255 + 256 = 511 bytes.
        if (end.output.size() < sizeof buffer) {
            end.output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(pipeEnds[0]);
    waitpid(child, &end.status, 0);
    return end;
}

std::string describe(int status)
{
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

// Returns the handler now set for a signal. A null new action makes sigaction report without
// changing anything.
void (*handlerOf(int signal))(int)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

void someoneElsesHandler(int) {}

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

TEST(TerminalSignals, StopSignalSetsTheFlagAndRemoveGivesBackTheHandlers)
{
    for (int signal : stopSignals) {
        // A second stop signal that differs from the first: SIGTERM when testing SIGINT, otherwise
        // SIGINT.
        const int other = signal == SIGINT ? SIGTERM : SIGINT;
        const ChildEnd end = runInChild([&] {
            // Set before the install, so that removing has known handlers to give back.
            std::signal(signal, someoneElsesHandler);
            std::signal(SIGSEGV, someoneElsesHandler);
            std::signal(other, SIG_DFL); // a background job may start with SIGINT ignored
            installTerminalSignals();
            if (pendingStopSignal() != 0) {
                return 1;
            }
            // raise returns only after the handler has run, so the flag can be read straight away.
            std::raise(signal);
            if (pendingStopSignal() != signal) {
                return 2;
            }
            std::raise(other);
            if (pendingStopSignal() != signal) {
                return 3; // the first one is kept
            }
            removeTerminalSignals();
            if (handlerOf(signal) != someoneElsesHandler || handlerOf(SIGSEGV) != someoneElsesHandler) {
                return 4;
            }
            if (handlerOf(other) != SIG_DFL) {
                return 5;
            }
            return 0;
        });
        EXPECT_EQ(describe(end.status), "exit 0") << "signal " << signal;
        EXPECT_EQ(end.output, "") << "signal " << signal;
    }
}

TEST(TerminalSignals, StopSignalIgnoredBeforehandStaysIgnored)
{
    for (int signal : stopSignals) {
        const ChildEnd end = runInChild([&] {
            // As nohup does for SIGHUP. Installing over this would make a signal stop the program
            // that its parent chose to ignore.
            std::signal(signal, SIG_IGN);
            installTerminalSignals();
            if (handlerOf(signal) != SIG_IGN) {
                return 1;
            }
            std::raise(signal);
            if (pendingStopSignal() != 0) {
                return 2;
            }
            removeTerminalSignals();
            return handlerOf(signal) == SIG_IGN ? 0 : 3;
        });
        EXPECT_EQ(describe(end.status), "exit 0") << "signal " << signal;
    }
}

// A pseudo-terminal for the child's standard input, so the handler has
// terminal modes to restore.
struct PseudoTerminal {
    int controller = -1;
    int terminal = -1;
    PseudoTerminal()
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
        controller = posix_openpt(O_RDWR | O_NOCTTY);
        // The terminal side can be opened only once it is granted and unlocked. If a step fails,
        // terminal stays -1, and the test skips on that.
        if (controller >= 0 && grantpt(controller) == 0 && unlockpt(controller) == 0) {
            terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
        }
    }
    ~PseudoTerminal()
    {
        if (terminal >= 0) {
            close(terminal);
        }
        if (controller >= 0) {
            close(controller);
        }
    }
    // A copy would close the same descriptors a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
};

// Only the two modes the child turns off, so other settings cannot disturb the comparison.
tcflag_t localModes(int terminal)
{
    termios modes{};
    tcgetattr(terminal, &modes);
    return modes.c_lflag & (ECHO | ICANON);
}

TEST(TerminalSignals, FatalSignalResetsTheTerminalAndStillKills)
{
    // Attributes off, cursor shown, alternate screen left.
    const std::string reset = "\x1b[0m\x1b[?25h\x1b[?1049l";
    const struct {
        int signal;
        bool saved; // whether a reset was saved before the handlers went in
    } cases[] = {
        {SIGSEGV, true}, {SIGABRT, true}, {SIGQUIT, true}, {SIGFPE, true}, {SIGSEGV, false},
    };
    for (const auto& c : cases) {
        const auto where = "signal " + std::to_string(c.signal) + (c.saved ? "" : ", nothing saved");
        PseudoTerminal pty;
        if (pty.terminal < 0) {
            GTEST_SKIP() << "no pseudo-terminal";
        }
        const tcflag_t before = localModes(pty.terminal);
        // Both modes must be on at the start, or finding them on afterwards would not show that
        // the handler restored them.
        ASSERT_EQ(before, ECHO | ICANON);
        const ChildEnd end = runInChild(
            [&] {
                termios modes{};
                tcgetattr(STDIN_FILENO, &modes);
                if (c.saved) {
                    // Saves the modes as they were before the raw ones are set below; these are
                    // what the handler has to put back.
                    saveTerminalReset(reset.c_str(), modes);
                }
                installTerminalSignals();
                // As a full-screen program runs: no echo, no line editing.
                termios raw = modes;
                raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
                tcsetattr(STDIN_FILENO, TCSANOW, &raw);
                std::raise(c.signal);
                // Reached only if the signal did not kill, and then reported as "exit 99".
                return 99;
            },
            pty.terminal);
        EXPECT_EQ(describe(end.status), "killed by signal " + std::to_string(c.signal)) << where;
        EXPECT_EQ(end.output, c.saved ? reset : "") << where;
        // The parent still holds the terminal open, so the modes can be read after the child is
        // gone. With nothing saved they stay 0, which also shows that the child's raw modes took
        // effect.
        EXPECT_EQ(localModes(pty.terminal), c.saved ? before : 0) << where;
    }
}

} // namespace
