#!/usr/bin/env bash
# Below 80x25 a notice replaces the screen; once large enough the whole
# screen is back, at the top left of a larger terminal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

notice="pbond needs a terminal of at least 80x25"
e2e_start
e2e_wait_for "1) Treasury Bond Models"

e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_for "$notice"
e2e_wait_gone "Treasury Bond Models"
# Keys typed while the screen cannot be seen do nothing.
e2e_keys Down

e2e_tmux resize-window -t "$E2E_SESSION" -x 79 -y 30
e2e_wait_for "now 79x30"

e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
e2e_wait_for "1) Treasury Bond Models"
e2e_wait_gone "$notice"
e2e_expect_eq "$(e2e_style_at 9 13)" "97 46" "highlight still on entry 1"
e2e_expect_eq "$(e2e_style_at 0 79)" "94 40" "last column of the screen"
row=$(e2e_row 0)
e2e_expect_eq "${#row}" 80 "cells shown on row 0 (nothing beyond column 79)"
e2e_expect_eq "$(e2e_row 25)" "" "below the screen"
row=$(e2e_row 3)
e2e_expect_eq "${row:14:7}" "Predict" "title at its column"

# Still answering keys.
e2e_keys Down
until [[ "$(e2e_style_at 10 13)" == "97 46" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "Down after the resize"
    sleep 0.05
done
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "PASS"
