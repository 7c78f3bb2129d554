#!/usr/bin/env bash
# Every screen, number prompts included, shrunk below 80x25 and enlarged
# again: the notice takes its place meanwhile, then the same screen is back
# cell for cell, colours included, and still takes keys. At 80x24 there is
# no notice: the screen is shown whole but for its top row, which on every
# screen is one cell repeated. At 100x40 it stands cell for cell from row 7,
# column 10, on black.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$E2E_HERE/robustness_screens.sh"

notice="pbond needs a terminal of 80x24 or more"
# The screen for comparing, a line for each row that shows a character: each
# cell's character, its background and, where it shows, its foreground. tmux
# writes a colour only where it changes, and how it groups the changes
# depends on how the screen was drawn, so the raw capture is no fair
# comparison; neither is the invisible foreground of a blank. Nor are the
# blanks after a row's last character: tmux captures the ones written but not
# the ones an erase to the end of the line made.
colours()
{
    block 0 0
}

# The same for the 80x25 cells from a row and column on, as a larger
# terminal shows them; a cell outside them that is not a black blank is
# listed too.
block()
{
    e2e_cells | awk -F'\t' -v top="$1" -v left="$2" '
        function flush() { if (kept != "") print row ": " kept }
        BEGIN { row = -1 }
        $1 < top || $1 >= top + 25 || $2 < left || $2 >= left + 80 {
            if ($3 != " " || $5 != 40) print "outside: " $1 "," $2 " " $3 "/" $5
            next
        }
        $1 - top != row { flush(); row = $1 - top; out = ""; kept = "" }
        {
            out = out $3 "/" $5 ($3 == " " ? "" : "/" $4) " "
            if ($3 != " ") kept = out
        }
        END { flush() }'
}

robustness_saved_table "$E2E_DIR/pbond.saved"
for screen in "${robustness_screens[@]}"; do
    name=${screen%%|*}
    robustness_restore_table
    e2e_start
    e2e_wait_for "1) Treasury Bond Models"
    robustness_go "$screen"
    before=$(colours)
    # The same screen a row up, without its top row.
    shifted=$(awk -F': ' '$1 > 0 { print ($1 - 1) ": " substr($0, length($1) + 3) }' <<<"$before")
    e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
    start=$SECONDS
    until [[ "$(colours)" == "$shifted" ]]; do
        ((SECONDS - start < E2E_TIMEOUT)) || {
            diff <(echo "$shifted") <(colours) >&2 || true
            e2e_fail "$name at 80x24: not the screen without its top row"
        }
        sleep 0.05
    done
    [[ "$(e2e_screen)" != *"$notice"* ]] || e2e_fail "$name at 80x24: the notice"
    e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 40
    start=$SECONDS
    until [[ "$(block 7 10)" == "$before" ]]; do
        ((SECONDS - start < E2E_TIMEOUT)) || {
            diff <(echo "$before") <(block 7 10) >&2 || true
            e2e_fail "$name at 100x40: not the screen at row 7, column 10"
        }
        sleep 0.05
    done
    for size in "79 25" "40 10" "80 23"; do
        read -r width height <<<"$size"
        e2e_tmux resize-window -t "$E2E_SESSION" -x "$width" -y "$height"
        e2e_wait_for "$notice"
        e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
        e2e_wait_gone "$notice"
        start=$SECONDS
        until [[ "$(colours)" == "$before" ]]; do
            ((SECONDS - start < E2E_TIMEOUT)) || {
                diff <(echo "$before") <(colours) >&2 || true
                e2e_fail "$name after ${width}x$height: the screen did not come back whole"
            }
            sleep 0.05
        done
    done
    kill -s TERM "$(e2e_pid)"
    e2e_expect_eq "$(e2e_wait_exit)" 143 "exit status after the resizes on $name"
    robustness_expect_table_whole "resizes on $name"
done

# Keys after the resizes still act: an unsaved edit survives them and Esc
# saves it.
robustness_restore_table
e2e_start
e2e_wait_for "1) Treasury Bond Models"
robustness_go "${robustness_screens[2]}"
e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_for "$notice"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_gone "$notice"
e2e_wait_for "day        9"
e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc"
[[ "$(od -An -tx1 -N 2 "$E2E_WORK/pbond.dat" | tr -d ' ')" == "0900" ]] || e2e_fail "the edit after the resize was not saved"
echo "PASS"
