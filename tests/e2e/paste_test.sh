#!/usr/bin/env bash
# Pasted text and keys pbond does not know. A bracketed paste on the menu or
# among the editor's command keys acts as nothing; in an open prompt it is
# typed up to its first line end, without pressing Enter. Ctrl and Shift with
# a key, and a focus report, are one ignored key each, not an Esc (which
# would leave the menu) and characters. After the end the paste mode is off:
# a paste reaches the shell as plain text.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

paste_text() { e2e_tmux set-buffer -- "$1" \; paste-buffer -p -t "$E2E_SESSION"; }

e2e_start
e2e_wait_for "1) Treasury Bond Models"
menu=$(e2e_screen)
highlight=$(e2e_style_at 9 13)

# Each of these would have left the menu or moved its highlight if read
# as Esc and characters or as its keys. Then Down shows the keys still work.
paste_text "2) Retrieve Bond Model Data"
e2e_keys C-Left C-Right S-F5 S-Up M-x
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 49 1b 5b 4f # focus in, focus out
sleep 0.3
e2e_expect_eq "$(e2e_screen)" "$menu" "menu after a paste and unknown keys"
e2e_expect_eq "$(e2e_style_at 9 13)" "$highlight" "highlight after a paste and unknown keys"
e2e_keys Down
e2e_wait_for "1) Treasury Bond Models"
until [[ "$(e2e_style_at 10 13)" == "$highlight" ]]; do sleep 0.05; done

# The editor's command keys: a paste of "d" and "13" does nothing.
e2e_keys 2
e2e_wait_for "Enter Column to change 1-3"
editor=$(e2e_screen)
paste_text "d13"
sleep 0.3
e2e_expect_eq "$(e2e_screen)" "$editor" "editor after a paste"

# The day prompt: the paste is typed up to its line end, and Enter is still
# the user's to press.
e2e_type d
e2e_wait_for "?"
paste_text $'17\nq'
e2e_wait_for "?17"
sleep 0.3
[[ "$(e2e_screen)" != *"?17q"* ]] || e2e_fail "paste typed past its line end"
e2e_keys Enter
e2e_wait_for "day       17"

e2e_keys Escape
e2e_wait_for "1) Treasury Bond Models"
e2e_keys Escape
e2e_wait_for "pbond ended"
paste_text "after the end"
e2e_keys Enter
start=$SECONDS
until [[ -s "$E2E_DIR/typed" ]]; do
    ((SECONDS - start < E2E_TIMEOUT)) || e2e_fail "the pasted line was not read"
    sleep 0.05
done
e2e_expect_eq "$(cat "$E2E_DIR/typed")" "after the end" "paste after the end"
echo "PASS"
