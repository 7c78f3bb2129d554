#!/usr/bin/env bash
# Ctrl-Z stops pbond with the terminal given back, and fg brings the screen
# back whole; Ctrl-C ends it. Both as the terminal's own keys (Ctrl-Z's byte,
# which pbond takes as a key so that it gives the terminal back before the
# job stops; Ctrl-C's SIGINT) and as the keyboard protocol's CSI 122;5u and
# CSI 99;5u, which arrive as keys. A job-control shell runs pbond (a stop signal to a group
# without one is discarded), through a wrapper shell as scripts and
# launchers do: the whole job stops or ends, not pbond alone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
e2e_require_tmux

hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }
state() { ps -o stat= -p "$1" | cut -c1; }

e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    env TERM=xterm-256color LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i \; \
    set -g escape-time 0
E2E_STARTED=1
e2e_wait_for '$'
# One job, so the status is written once pbond has ended, not at its stop.
e2e_type "cd '$E2E_WORK' && PBOND_QUIET=1 sh -c '\"\$0\"; echo \"status \$?\" >\"\$1\"' '$E2E_BIN' '$E2E_DIR/status'"
e2e_keys Enter
e2e_wait_for "1) Treasury Bond Models"
pid=$(pgrep -n -x pbond -s "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')")
highlight=$(e2e_style_at 9 13)

for how in legacy protocol; do
    if [[ $how == legacy ]]; then e2e_keys C-z; else hex 1b 5b 31 32 32 3b 35 75; fi
    e2e_wait_for "Stopped"
    e2e_expect_eq "$(state "$pid")" T "pbond stopped by Ctrl-Z ($how)"
    e2e_expect_eq "$(e2e_pane_flag alternate_on)" 0 "alternate screen while stopped ($how)"
    e2e_expect_eq "$(e2e_pane_flag cursor_flag)" 1 "cursor visible while stopped ($how)"
    e2e_tmux send-keys -t "$E2E_SESSION" clear Enter fg Enter
    e2e_wait_for "1) Treasury Bond Models"
    e2e_expect_eq "$(e2e_pane_flag alternate_on)" 1 "alternate screen after fg ($how)"
    row=$(e2e_row 0)
    e2e_expect_eq "${row:0:80}" "$(printf '▓%.0s' {1..80})" "the title page's shade redrawn after fg ($how)"
done

# The keys still reach it, and Esc ends the run as ever.
e2e_keys Down
until [[ "$(e2e_style_at 10 13)" == "$highlight" ]]; do
    ((SECONDS < E2E_TIMEOUT + 10)) || e2e_fail "Down after fg"
    sleep 0.05
done
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" "status 0" "exit status after Esc"

# Ctrl-C ends the wrapper with pbond, as the terminal's own does: it never
# gets to write the status, and the shell sees the job end by SIGINT.
for how in legacy protocol; do
    rm -f "$E2E_DIR/status" "$E2E_DIR/job"
    e2e_tmux send-keys -t "$E2E_SESSION" clear Enter
    e2e_type "PBOND_QUIET=1 sh -c '\"\$0\"; echo \"status \$?\" >\"\$1\"' '$E2E_BIN' '$E2E_DIR/status'"
    e2e_keys Enter
    e2e_wait_for "1) Treasury Bond Models"
    if [[ $how == legacy ]]; then e2e_keys C-c; else hex 1b 5b 39 39 3b 35 75; fi
    e2e_wait_gone "1) Treasury Bond Models"
    e2e_type "echo \"job \$?\" >'$E2E_DIR/job'"
    e2e_keys Enter
    until [[ -s "$E2E_DIR/job" ]]; do
        ((SECONDS < E2E_TIMEOUT + 30)) || e2e_fail "the job did not end after Ctrl-C ($how)"
        sleep 0.05
    done
    e2e_expect_eq "$(cat "$E2E_DIR/job")" "job 130" "the job's status after Ctrl-C ($how)"
    [[ ! -e "$E2E_DIR/status" ]] || e2e_fail "the wrapper went on after Ctrl-C ($how): $(cat "$E2E_DIR/status")"
    e2e_expect_eq "$(e2e_pane_flag alternate_on)" 0 "alternate screen after Ctrl-C ($how)"
done
echo "PASS"
