/*
 * Drives one child program through the master side of a pseudo-terminal. startCommand forks it,
 * send stamps the clock and writes a key, settle reads until the output pauses and then updates
 * and tests the screen, and finish waits for the exit. The stamp in `sent_` is what settle
 * measures from, so each timed step is a send followed by a settle. `status_` stays negative until
 * the child has been reaped, and `closed_`, once set, stops further reading.
 */
#include "pty_session.h"

#include "alloc_counts.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace bench {

namespace {

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

PtySession::~PtySession()
{
    // A child already reaped must not be signalled, as its process id may belong to another
    // process by now. SIGKILL cannot be caught, so the wait after it ends.
    if (child_ > 0 && status_ < 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

bool PtySession::start(const std::string& binary, const std::string& option, const std::string& directory,
                       const std::string& allocCountsPath)
{
    std::vector<std::string> command{binary};
    if (!option.empty()) {
        command.push_back(option);
    }
    // Has to be set before startCommand, whose child reads it to set up its environment.
    allocCountsPath_ = allocCountsPath;
    return startCommand(command, directory);
}

// True means that the fork succeeded, not that the program runs: the child exits with 126 when it
// cannot enter the directory and with 127 when execv fails. The first element must be a path, as
// PATH is not searched.
bool PtySession::startCommand(const std::vector<std::string>& command, const std::string& directory)
{
    std::vector<char*> argv;
    for (const std::string& part : command) {
        // execv wants non-const pointers but does not write through them. They point into
        // `command`, and the child has its own copy of that memory after the fork.
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    winsize size{};
    // Given at the fork, so the program finds the right size at its very first query.
    size.ws_row = Screen::rows;
    size.ws_col = Screen::columns;
    // Stamped before the fork, so the first settle's time includes creating the process and
    // loading the program.
    sent_ = Clock::now();
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) {
        return false;
    }
    if (child_ == 0) {
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("COLUMNS");
        ::unsetenv("LINES");
        // Without the unset, a value in the bench's own environment would be inherited by a
        // program that is not meant to count.
        if (allocCountsPath_.empty()) {
            ::unsetenv(allocCountsVariable);
        } else {
            ::setenv(allocCountsVariable, allocCountsPath_.c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return true;
}

// Reads the child's process clock from outside. The value is a running total, so callers subtract
// two readings; 1 s and 500000 ns give 1000500.
double PtySession::cpuMicroseconds() const
{
    clockid_t clock{};
    timespec used{};
    if (child_ <= 0 || status_ >= 0 || ::clock_getcpuclockid(child_, &clock) != 0 ||
        ::clock_gettime(clock, &used) != 0) {
        return -1;
    }
    return static_cast<double>(used.tv_sec) * 1e6 + static_cast<double>(used.tv_nsec) / 1e3;
}

void PtySession::send(const std::string& bytes)
{
    // Stamped before the write, so the time to hand over the key counts. Answers to queries go
    // through reply directly and leave the stamp alone.
    sent_ = Clock::now();
    reply(bytes);
}

// A write may take only part of the bytes, so the loop carries on from `done`. On an error other
// than an interruption the rest is dropped without a report.
void PtySession::reply(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Alternates between reading until no byte has come for `rules.quiet` and testing the screen. The
// timeout counts from the last send, not from this call, and is tested only once the output is
// quiet.
Settled PtySession::settle(const std::function<bool(const Screen&, const Screen&)>& done, const SettleRules& rules)
{
    Settled result;
    lastBytes.clear();
    const Screen before = screen_;
    const Clock::time_point deadline = sent_ + rules.timeout;
    Clock::time_point lastByte = sent_;
    Clock::time_point quietSince = sent_;
    std::string pending;
    char buffer[65536];
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto quietLeft = quietSince + rules.quiet - now;
        if (!closed_ && quietLeft > Clock::duration::zero()) {
            // poll takes whole milliseconds. Rounding up matters: 0.4 ms left would otherwise
            // become 0 and the loop would spin.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(quietLeft);
            pollfd p{master_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
            if (ready > 0) {
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) {
                    lastByte = Clock::now();
                    quietSince = lastByte;
                    pending.append(buffer, static_cast<std::size_t>(n));
                    // Answered before the screen is updated, since a program may hold back its
                    // drawing until the answer arrives.
                    answerQueries(buffer, static_cast<std::size_t>(n));
                    result.bytes += static_cast<std::size_t>(n);
                } else if (n == 0 || errno != EINTR) {
                    closed_ = true; // the slave side is gone: the program ended
                }
            }
            continue;
        }
        // Quiet: bring the screen model up to date and look at it. Feeding it
        // only now keeps its work out of the timing of the bytes.
        model_.feed(pending.data(), pending.size());
        if (keepBytes) {
            lastBytes += pending;
        }
        pending.clear();
        // The screen model answers the device attributes too, which have
        // been answered already.
        std::string replies = model_.takeReplies();
        // Cuts out each sequence that ends in "c": for "\033[?62;22c" at 0 the final letter is at
        // 8, so 9 characters go and the search resumes at the same place. Other sequences are
        // stepped over and sent on.
        for (std::size_t at = replies.find("\033[?"); at != std::string::npos; at = replies.find("\033[?", at)) {
            const std::size_t end =
                replies.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at + 3);
            if (end != std::string::npos && replies[end] == 'c') {
                replies.erase(at, end + 1 - at);
            } else {
                ++at;
            }
        }
        if (!replies.empty() && !closed_) {
            reply(replies);
        }
        screen_ = model_.snapshot();
        // Ends at the last byte, so the quiet period is not counted: a last byte 4 ms after the
        // key gives 4, though this line runs some 25 ms later. With no output it is 0.
        result.milliseconds = millisecondsBetween(sent_, lastByte);
        result.exited = closed_;
        if (done ? done(before, screen_) : closed_) {
            result.ok = true;
            return result;
        }
        if (closed_ || Clock::now() >= deadline) {
            return result;
        }
        // The screen is not there yet, so another quiet period begins. `lastByte` keeps its value,
        // so waiting does not lengthen the measured time.
        quietSince = Clock::now();
    }
}

void PtySession::answerQueries(const char* bytes, std::size_t count)
{
    queryTail_.append(bytes, count);
    const auto take = [&](const char* query) {
        const std::size_t at = queryTail_.find(query);
        if (at == std::string::npos) {
            return false;
        }
        // Erasing through the end of the query keeps it from being answered again on the next
        // round or call.
        queryTail_.erase(0, at + std::char_traits<char>::length(query));
        return true;
    };
    // In the order a terminal would answer them.
    for (bool found = true; found && !closed_;) {
        // One read may hold several queries, so the passes go on until one finds nothing. Each
        // match shortens the tail, which ends the loop.
        found = false;
        if (take("\033[?u")) {
            // The query is consumed even when unanswered, just as a terminal without the protocol
            // stays silent.
            if (answersKeyboardQuery) {
                reply("\033[?0u");
            }
            found = true;
        }
        if (take("\033[c")) {
            reply("\033[?62;22c");
            found = true;
        }
        // A push counts only where the protocol was offered; otherwise keyboardProtocolOn stays
        // false and Esc is sent in its plain form.
        if (answersKeyboardQuery && take("\033[>1u")) {
            protocolPushed_ = true;
            found = true;
        }
        if (take("\033[<u")) {
            protocolPushed_ = false;
            found = true;
        }
    }
    // The longest query has 5 bytes, so 8 are enough to complete one split between two reads.
    if (queryTail_.size() > 8) {
        queryTail_.erase(0, queryTail_.size() - 8);
    }
}

int PtySession::finish(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (status_ < 0) {
        int status = 0;
        const pid_t r = ::waitpid(child_, &status, WNOHANG);
        if (r == child_) {
            // A signal is reported as a shell does: signal 11 gives 139, while a plain exit with 3
            // gives 3.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            // Any value of 0 or more marks the child as reaped, so the destructor leaves it alone.
            status_ = 255;
            return -1;
        }
        // Keep the terminal drained so the program can finish writing.
        pollfd p{master_, POLLIN, 0};
        if (!closed_ && ::poll(&p, 1, 5) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                // Only the model advances here; screen() still returns what the last settle saw.
                model_.feed(buffer, static_cast<std::size_t>(n));
            } else {
                closed_ = true;
            }
        } else {
            // With the terminal closed, poll is skipped and this sleep alone keeps the loop from
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return status_;
}

} // namespace bench
