#!/usr/bin/env bash
# A signal on a screen gives the terminal back; the process ends as the
# signal has it (the shell reports 128 + the signal's number). Ctrl-C is
# typed, to show the terminal still turns it into SIGINT; every other signal
# whose default ends a program is sent, on the menu and in the editor: those
# sent to end it (USR1, ALRM, ...) and those of a fault or a dump (SEGV, QUIT,
# ...). SIGPIPE and SIGXFSZ are ignored: pbond runs on and leaves with Esc.
# SIGINT, SIGTERM and SIGHUP sent on every screen are in
# robustness_signals_test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

cases=("key C-c 130")
for signal in USR1 USR2 ALRM VTALRM PROF IO PWR STKFLT QUIT SEGV BUS FPE ILL ABRT TRAP SYS XCPU; do
    cases+=("signal $signal $((128 + $(kill -l "$signal")))")
done
for screen in menu editor; do
    for case in "${cases[@]}"; do
        read -r how what want <<<"$case"
        e2e_start
        e2e_wait_for "1) Treasury Bond Models"
        if [[ $screen == editor ]]; then
            e2e_keys 2
            e2e_wait_for "Enter Column to change 1-3"
        fi
        if [[ $how == key ]]; then
            e2e_keys "$what"
        else
            kill -s "$what" "$(e2e_pid)"
        fi
        e2e_expect_eq "$(e2e_wait_exit)" "$want" "exit status after $how $what on the $screen"
        e2e_expect_terminal_restored
    done
done

for signal in PIPE XFSZ; do
    e2e_start
    e2e_wait_for "1) Treasury Bond Models"
    kill -s "$signal" "$(e2e_pid)"
    e2e_keys 2
    e2e_wait_for "Enter Column to change 1-3"
    e2e_keys Escape
    e2e_wait_for "1) Treasury Bond Models"
    e2e_keys Escape
    e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after SIG$signal, then Esc"
done
echo "PASS"
