#!/usr/bin/env bash
# A read-only pbond.dat: the editor's Esc says the save failed and why, a key
# brings the menu back, entry 2 still shows the edit and Esc says so again.
# Esc on the menu then asks first; any other key brings the menu back as it
# was, and a second Esc leaves with status 0, the file as it was and nothing
# beside it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$E2E_HERE/robustness_screens.sh"

message="pbond.dat not saved: permission denied - edits kept, press a key"
question="pbond.dat not saved: Esc again leaves without saving"
shade=$(printf '\u2593%.0s' {1..14})

robustness_saved_table "$E2E_DIR/pbond.saved"
robustness_restore_table
chmod a-w "$E2E_WORK/pbond.dat"

e2e_start
e2e_wait_for "1) Treasury Bond Models"
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_expect_eq "$(e2e_row 4)" "day       14" "day read from the file"
e2e_type d
e2e_wait_for "?"
e2e_type 9
e2e_keys Enter
e2e_wait_for "day        9"
e2e_wait_for "Enter Column to change 1-3"

e2e_keys Escape
e2e_wait_row 16 "$message"
e2e_expect_eq "$(e2e_style_at 16 0)" "97 44" "message in white on blue"
e2e_expect_eq "$(e2e_style_at 16 $((${#message} - 1)))" "97 44" "message's last character"
e2e_expect_eq "$(e2e_row 4)" "day        9" "the editor still behind the message"
e2e_keys Space
e2e_wait_for "1) Treasury Bond Models"
e2e_wait_gone "not saved"

# Entry 2 shows the table in memory, not the file.
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
e2e_expect_eq "$(e2e_row 4)" "day        9" "the edit kept on entry 2"
e2e_keys Escape
e2e_wait_row 16 "$message"
e2e_keys Space
e2e_wait_for "1) Treasury Bond Models"

e2e_keys Escape
e2e_wait_row 17 "$shade$question$shade"
e2e_expect_eq "$(e2e_style_at 17 14)" "97 44" "question in white on blue"
e2e_keys x
e2e_wait_gone "not saved"
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_wait_row 17 "$shade$question$shade"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status when leaving without saving"
robustness_expect_table_whole "read-only pbond.dat"
echo "PASS"
