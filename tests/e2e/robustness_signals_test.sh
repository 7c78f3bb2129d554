#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP on every screen, number prompts and an unsaved
# edit included: the program ends as the signal has it, the terminal is
# usable again and the last saved pbond.dat is whole, with no file beside it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$E2E_HERE/robustness_screens.sh"

robustness_saved_table "$E2E_DIR/pbond.saved"
for screen in "${robustness_screens[@]}"; do
    name=${screen%%|*}
    for signal in INT:130 TERM:143 HUP:129; do
        robustness_restore_table
        e2e_start
        e2e_wait_for "1) Treasury Bond Models"
        robustness_go "$screen"
        kill -s "${signal%:*}" "$(e2e_pid)"
        e2e_expect_eq "$(e2e_wait_exit)" "${signal#*:}" "exit status after SIG${signal%:*} on $name"
        e2e_expect_terminal_restored
        robustness_expect_table_whole "SIG${signal%:*} on $name"
    done
done
echo "PASS"
