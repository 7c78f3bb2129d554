#!/usr/bin/env bash
# Below 80x25 (and not 80x24) a notice stands over as much of the screen as
# fits, saying how to leave and, inside tmux, how to make room; once large
# enough the whole screen is back, at the top left of a larger terminal. q
# on the notice ends the run as a hang-up does, without saving.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

notice="pbond needs a terminal of at least 80x25"
e2e_start
e2e_wait_for "1) Treasury Bond Models"

e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_for "$notice"
e2e_wait_for "Ctrl-C or q: quit without saving"
e2e_wait_for "in tmux: set status off, or a larger window"
row=$(e2e_row 3)
e2e_expect_eq "${row:14:30}" "Predict the Treasury Bond Yiel" "the screen's part that fits"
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

# q on the notice: an edit not yet saved is lost, as on a hang-up.
cp "$E2E_WORK/pbond.dat" "$E2E_DIR/pbond.before" 2>/dev/null || true
e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_type d
e2e_wait_for "?"
e2e_type 9
e2e_keys Enter
e2e_wait_for "day        9"
e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 25
e2e_wait_for "$notice"
e2e_type q
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after q"
if [[ -e "$E2E_DIR/pbond.before" ]]; then
    cmp -s "$E2E_DIR/pbond.before" "$E2E_WORK/pbond.dat" || e2e_fail "q saved the table"
else
    [[ ! -e "$E2E_WORK/pbond.dat" ]] || e2e_fail "q saved the table"
fi
echo "PASS"
