#!/usr/bin/env bash
# A signal on the menu gives the terminal back; the process ends as the signal
# has it (the shell reports 128 + the signal's number). Ctrl-C is typed, to
# show the terminal still turns it into SIGINT; the fatal ones are sent.
# SIGINT, SIGTERM and SIGHUP sent on every screen, the menu included, are in
# robustness_signals_test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

cases=("key C-c 130" "signal SEGV 139" "signal ABRT 134")
for case in "${cases[@]}"; do
    read -r how what want <<<"$case"
    e2e_start
    e2e_wait_for "1) Treasury Bond Models"
    if [[ $how == key ]]; then
        e2e_keys "$what"
    else
        kill -s "$what" "$(e2e_pid)"
    fi
    e2e_expect_eq "$(e2e_wait_exit)" "$want" "exit status after $how $what"
    e2e_expect_terminal_restored
done
echo "PASS"
