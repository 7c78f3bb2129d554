#include "frontend/terminal/terminal_signals.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Every signal whose default ends the program gives the terminal back first:
// those a program is sent to end it unwind as SIGINT does (the key wait
// wakes, nothing is saved that Esc did not save); those of a fault or a dump
// cannot unwind. SIGPIPE and SIGXFSZ are ignored from the start (main), so a
// closed output or a size limit is a failed write, never a death mid-save.
constexpr int stopSignals[] = {SIGINT,   SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU};
constexpr int signalSlots = 32;

volatile std::sig_atomic_t stopSignal = 0;

// Filled before the handlers go in and only read by them afterwards.
char resetBytes[512];
std::size_t resetLength = 0;
termios savedModes{};
bool haveModes = false;

struct sigaction previous[signalSlots];
bool installed = false;
// A stack of its own, so a stack overflow can still restore the terminal.
alignas(16) char alternateStack[64 * 1024];

void onStopSignal(int signal)
{
    if (stopSignal == 0) {
        stopSignal = signal;
    }
}

void onFatalSignal(int signal)
{
    // Only async-signal-safe calls from here on.
    std::size_t written = 0;
    while (written < resetLength) {
        const ssize_t n = write(STDOUT_FILENO, resetBytes + written, resetLength - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (haveModes) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    }
    // The handler was reset to the default on entry: this ends the process
    // with the signal's own outcome (a core dump where one is due).
    raise(signal);
}

void setHandler(int signal, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, &previous[signal]);
}

} // namespace

void saveTerminalReset(const char* resetSequence, const termios& modes)
{
    resetLength = std::min(std::strlen(resetSequence), sizeof resetBytes);
    std::memcpy(resetBytes, resetSequence, resetLength);
    savedModes = modes;
    haveModes = true;
}

void installTerminalSignals()
{
    if (installed) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    for (int signal : stopSignals) {
        // No SA_RESTART: the key wait should wake up and look at the flag.
        setHandler(signal, onStopSignal, 0);
        // A signal ignored by whoever started us (nohup, a background job)
        // stays ignored.
        if (previous[signal].sa_handler == SIG_IGN) {
            sigaction(signal, &previous[signal], nullptr);
        }
    }
    for (int signal : fatalSignals) {
        setHandler(signal, onFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_ONSTACK));
    }
    installed = true;
}

void removeTerminalSignals()
{
    if (!installed) {
        return;
    }
    for (int signal : stopSignals) {
        sigaction(signal, &previous[signal], nullptr);
    }
    for (int signal : fatalSignals) {
        sigaction(signal, &previous[signal], nullptr);
    }
    installed = false;
}

int pendingStopSignal()
{
    return stopSignal;
}
