#!/usr/bin/env bash
# How pbond treats the terminal around its screen. The window's title is
# "pbond" while it runs; the bytes it sends push the title and set an
# underline cursor at the start, and at the end give back the cursor shape
# and the title and turn bracketed paste off, and never reset the palette. TERM dumb or unset gets a one-line message and
# status 1, before anything is drawn. A terminal without colours (vt100)
# shows only the menu's highlight reversed, and, having no alternate screen,
# is left cleared at the end.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# A moment's wait before pbond starts, so every byte it sends is recorded.
e2e_start_in "$E2E_WORK" /bin/sh -c 'sleep 0.5; exec "$0"' "$E2E_BIN"
e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >'$E2E_DIR/bytes'"
e2e_wait_for "1) Treasury Bond Models"
e2e_expect_eq "$(e2e_pane_flag pane_title)" "pbond" "window title while running"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
e2e_wait_for "pbond ended"
sleep 0.2
bytes=$(cat -v "$E2E_DIR/bytes")
for want in '^[[?2004h' '^[[22;0t' '^[]2;pbond^G' '^[[4 q'; do
    [[ $bytes == *"$want"* ]] || e2e_fail "not sent at the start: $want"
done
ending=${bytes##*'^[[?1049l'}
for want in '^[[?2004l' '^[[0 q' '^[[23;0t'; do
    [[ $ending == *"$want"* ]] || e2e_fail "not sent at the end: $want"
done
[[ $bytes != *'^[]104'* ]] || e2e_fail "the palette was reset"

for type in dumb unset; do
    if [[ $type == unset ]]; then
        e2e_start_in "$E2E_WORK" /usr/bin/env -u TERM "$E2E_BIN"
    else
        e2e_start_in "$E2E_WORK" /usr/bin/env TERM=$type "$E2E_BIN"
    fi
    e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status with TERM $type"
    e2e_wait_for "pbond ended"
    e2e_expect_eq "$(e2e_screen | grep -c .)" 2 "lines shown with TERM $type"
    [[ "$(e2e_row 0)" == "pbond: cannot use this terminal"* ]] || e2e_fail "message with TERM $type: $(e2e_row 0)"
done

e2e_start_in "$E2E_WORK" /usr/bin/env TERM=vt100 "$E2E_BIN"
e2e_wait_for "1) Treasury Bond Models"
sleep 0.2
raw=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION")
highlight=$(sed -n 10p <<<"$raw")
entry=$(sed -n 11p <<<"$raw")
[[ $highlight == *$'\033['*7m*"1) Treasury"* ]] || e2e_fail "the highlight is not reversed: $(cat -v <<<"$highlight")"
[[ $entry != *7m* ]] || e2e_fail "an entry besides the highlight is reversed: $(cat -v <<<"$entry")"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status on vt100"
e2e_wait_for "pbond ended"
[[ "$(e2e_screen)" != *"Treasury Bond"* ]] || e2e_fail "the screen was left behind on vt100"
echo "PASS"
