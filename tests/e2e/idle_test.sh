#!/usr/bin/env bash
# Waiting for a key, pbond sleeps until input, a signal or a resize comes: no
# thread of it wakes on a timer on the menu, the editor, the results, the
# viewer, the calculator or the chart. Counted as the kernel counts the
# times a thread gives up the processor (a key poll of 100 ms makes 10 a
# second).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# Voluntary context switches of every thread of the process, summed.
switches()
{
    local total=0 task count
    for task in /proc/"$1"/task/*; do
        count=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
        total=$((total + ${count:-0}))
    done
    echo "$total"
}

# Counts over a second, once the screen has settled; a little slack for a
# one-off (the sound thread opening its device, a late write), none for a timer.
expect_asleep()
{
    local before after
    sleep 0.3
    before=$(switches "$pid")
    sleep 1
    after=$(switches "$pid")
    ((after - before <= 2)) || e2e_fail "$1: $((after - before)) wake-ups in a second while waiting for a key"
}

e2e_start
e2e_wait_for "1) Treasury Bond Models"
pid=$(e2e_pid)
expect_asleep "menu"
for screen in "2|Enter Column to change 1-3|editor" "1|MODEL #1|results" "5|Esc|viewer" \
    "6|Maturity Month|calculator" "3||chart"; do
    IFS='|' read -r key text name <<<"$screen"
    e2e_keys "$key"
    if [[ -n $text ]]; then e2e_wait_for "$text"; else sleep 0.5; fi
    expect_asleep "$name"
    e2e_keys Escape
    e2e_wait_for "1) Treasury Bond Models"
done
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "PASS"
