#!/usr/bin/env bash
# Below 80x25 (and not 80x24) a notice stands over as much of the screen as
# fits, in a box of its own, saying how to leave and, inside tmux, how to
# make room; once large enough the whole screen is back, in the middle of a
# larger terminal (every screen at 100x40: robustness_resize_test.sh). q on the notice ends the run as a
# hang-up does, without saving.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

notice="pbond needs a terminal of 80x24 or more"
e2e_start
e2e_wait_for "1) Treasury Bond Models"

e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_for "$notice"
e2e_wait_for "Ctrl-C or q: quit without saving"
e2e_wait_for "in tmux: set status off, or a larger window"
row=$(e2e_row 3)
e2e_expect_eq "${row:14:30}" "Predict the Treasury Bond Yiel" "the screen's part that fits"
# The box: its edges straight, every line as long, nothing of the screen
# inside it.
box=$(e2e_screen | grep -n '[│┌└]' | cut -d: -f1 | tr '\n' ' ')
e2e_expect_eq "$box" "8 9 10 11 12 13 " "rows of the box"
for r in 7 8 9 10 11 12; do
    row=$(e2e_row "$r")
    e2e_expect_eq "${row:6:1}${row:52:1}" "$([[ $r == 7 ]] && echo ┌┐ || ([[ $r == 12 ]] && echo └┘) || echo ││)" "box edges on row $r"
done
row=$(e2e_row 8)
e2e_expect_eq "${row:7:45}" " pbond needs a terminal of 80x24 or more     " "the first line, padded to the edge"
# Keys typed while the screen cannot be seen do nothing.
e2e_keys Down

e2e_tmux resize-window -t "$E2E_SESSION" -x 79 -y 30
e2e_wait_for "now 79x30"

e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
e2e_wait_for "1) Treasury Bond Models"
e2e_wait_gone "$notice"
# In the middle: 2 rows down, 10 columns in.
e2e_expect_eq "$(e2e_style_at 11 23)" "97 46" "highlight still on entry 1"
e2e_expect_eq "$(e2e_style_at 2 89)" "94 40" "last column of the screen"
row=$(e2e_row 5)
e2e_expect_eq "${row:24:7}" "Predict" "title at its column"
e2e_expect_eq "$(e2e_row 28 | tr -d ' ')" "" "below the screen"

# Still answering keys.
e2e_keys Down
until [[ "$(e2e_style_at 12 23)" == "97 46" ]]; do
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
