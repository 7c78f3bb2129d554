#pragma once
// One run of the real program in a pseudo-terminal of 80x25 with
// TERM=xterm-256color: keys in, bytes out, each step timed from the key sent
// to the last byte before the screen fell quiet.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "screen_model.h"

namespace bench {

using Clock = std::chrono::steady_clock;

struct Settled {
    bool ok = false;         // the screen became what the step expects
    bool exited = false;     // the program closed the terminal
    double milliseconds = 0; // from the key sent to the last byte received
    std::size_t bytes = 0;   // bytes the program wrote meanwhile
};

struct SettleRules {
    std::chrono::milliseconds quiet{25};     // no output this long: settled
    std::chrono::milliseconds timeout{3000}; // give up waiting for the screen
};

class PtySession {
public:
    PtySession() = default;
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Starts `binary` in `directory`; the first settle times the start-up.
    bool start(const std::string& binary, const std::string& option, const std::string& directory,
               const std::string& allocCountsPath);
    // Starts another program (a peer's) the same way: `command` is its
    // path and arguments.
    bool startCommand(const std::vector<std::string>& command, const std::string& directory);
    void send(const std::string& bytes);
    // Reads until the output has been quiet for the rule's period and the
    // screen satisfies `done` (given the screen before the step and now);
    // with no `done`, until the program has ended.
    Settled settle(const std::function<bool(const Screen&, const Screen&)>& done, const SettleRules& rules);
    // Waits for the program to end; its exit status, or -1.
    int finish(std::chrono::milliseconds timeout);

    // The processor time the program has used so far, all its threads, in
    // microseconds; -1 where it cannot be read (the program has ended).
    double cpuMicroseconds() const;

    ScreenModel& model() { return model_; }
    // The terminal's answers to the queries pbond sends at start-up go back
    // at once, as a terminal's do: the device attributes always, the
    // keyboard protocol's flags where this is set.
    bool answersKeyboardQuery = false;
    // pbond has pushed the keyboard protocol's mode and not popped it.
    bool keyboardProtocolOn() const { return protocolPushed_; }
    // The bytes of the last settle, kept when tracing.
    bool keepBytes = false;
    std::string lastBytes;
    const Screen& screen() const { return screen_; }

private:
    void answerQueries(const char* bytes, std::size_t count);
    void reply(const std::string& bytes);

    std::string allocCountsPath_;
    std::string queryTail_; // the last bytes read, for a query split between reads
    bool protocolPushed_ = false;
    ScreenModel model_;
    Screen screen_ = model_.snapshot();
    int master_ = -1;
    pid_t child_ = -1;
    bool closed_ = false;
    int status_ = -1;
    Clock::time_point sent_;
};

} // namespace bench
