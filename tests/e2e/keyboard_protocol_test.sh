#!/usr/bin/env bash
# Keys in the progressive keyboard protocol's encoding (CSI u), as a terminal
# that speaks it sends them once pbond has asked for it, and keys that would
# lock a terminal: Esc as CSI 27 u leaves the menu at once; Ctrl-C as
# CSI 99;5u ends the run as SIGINT does, the terminal restored; Ctrl-S
# freezes nothing; a paste whose end mark never comes stops swallowing keys;
# a key typed during start-up is not lost; ESCDELAY is the user's.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }
csi() { hex 1b 5b $(printf '%s' "$1" | od -An -tx1); }

e2e_start
e2e_wait_for "1) Treasury Bond Models"
highlight=$(e2e_style_at 9 13)

# Ctrl-S, then Down: the screen still follows the keys.
e2e_keys C-s Down
until [[ "$(e2e_style_at 10 13)" == "$highlight" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "Down after Ctrl-S"
    sleep 0.05
done
grep -q -- '-ixon' "$E2E_DIR/stty.before" && e2e_fail "the shell's terminal had no flow control to begin with"

# The keypad's Up (CSI 57419 u) moves the highlight back.
csi 57419u
until [[ "$(e2e_style_at 9 13)" == "$highlight" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "the keypad's Up in CSI u"
    sleep 0.05
done

# A paste that never ends: keys are swallowed, then after a pause act again.
hex 1b 5b 32 30 30 7e 78 79
sleep 0.2
e2e_keys Down
sleep 0.2
e2e_expect_eq "$(e2e_style_at 9 13)" "$highlight" "Down inside the paste"
sleep 1.2
e2e_keys Down
until [[ "$(e2e_style_at 10 13)" == "$highlight" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "Down after the paste's pause"
    sleep 0.05
done

# Ctrl-C: the run ends as by SIGINT, the terminal as it was.
csi 99\;5u
e2e_expect_eq "$(e2e_wait_exit)" 130 "exit status after Ctrl-C as CSI u"
e2e_expect_terminal_restored

# A key typed while pbond starts (and asks the terminal) is kept.
e2e_start
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
# Esc as CSI 27 u leaves the menu.
csi 27u
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc as CSI u"

# ESCDELAY as the user set it: with 3 s, an Esc whose Down sequence follows
# 0.3 s later is still Down (at ncurses' 25 ms it would leave the menu).
export ESCDELAY=3000
e2e_start
unset ESCDELAY
e2e_wait_for "1) Treasury Bond Models"
hex 1b
sleep 0.3
hex 5b 42
until [[ "$(e2e_style_at 10 13)" == "$highlight" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "Esc and Down's sequence 0.3 s apart under ESCDELAY=3000"
    sleep 0.05
done
echo "PASS"
