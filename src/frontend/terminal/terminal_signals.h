#pragma once
// Signals while the terminal is taken over. A stop signal (SIGINT, SIGTERM,
// SIGHUP, and the others whose default ends a program: SIGUSR1, SIGALRM...)
// only sets a flag, which the key wait notices so that the program
// unwinds and gives the terminal back the ordinary way. A fatal signal
// cannot unwind: its handler writes the saved reset sequence, restores the
// terminal modes and lets the signal take its default course.

#include <termios.h>

// Remembers how to give the terminal back from a signal handler: the reset
// sequence (sent to standard output) and the terminal modes of standard input.
void saveTerminalReset(const char* resetSequence, const termios& modes);
void installTerminalSignals();
// Puts back the dispositions that were in place before.
void removeTerminalSignals();
// The first stop signal received, or 0.
int pendingStopSignal();
