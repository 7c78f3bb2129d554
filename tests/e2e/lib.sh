# shellcheck shell=bash
# Helpers for the end-to-end tests: the real pbond in a private tmux server at
# 80x25. Source it from a *_test.sh script with the binary as its argument:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
#   e2e_start                        # pbond in a fresh directory ($E2E_WORK)
#   e2e_wait_for "Predict the"       # poll the screen for a text
#   e2e_keys Down Enter 2            # tmux key names or literal text
#   e2e_row 9                        # one screen row, as text (rows from 0)
#   e2e_style_at 9 13                # "fg bg" SGR colours of one cell
#   e2e_wait_exit                    # the program's exit status
#
# Tests that need tmux exit 77 (skipped) where it is missing. Everything the
# test made is removed on exit.

set -euo pipefail

E2E_BIN=$(realpath "${1:?usage: $0 <path to pbond>}")
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pbond-e2e.XXXXXX")
E2E_WORK="$E2E_DIR/work"
E2E_SOCKET_BASE="pbond-$$-$RANDOM"
E2E_SOCKET=$E2E_SOCKET_BASE-0
E2E_RUNS=0
E2E_SESSION=pbond
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
mkdir -p "$E2E_WORK"
# Characters, not bytes, for the cell helpers below.
export LC_ALL=C.UTF-8

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup()
{
    local run
    if command -v tmux >/dev/null 2>&1; then
        for ((run = 0; run <= E2E_RUNS; run++)); do
            tmux -L "$E2E_SOCKET_BASE-$run" kill-server >/dev/null 2>&1 || true
        done
    fi
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_fail()
{
    echo "FAIL: $*" >&2
    if [[ -n "${E2E_STARTED:-}" ]]; then
        echo "--- screen ---" >&2
        e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 || true
    fi
    exit 1
}

e2e_require_tmux()
{
    if ! command -v tmux >/dev/null 2>&1; then
        echo "SKIP: tmux is not installed" >&2
        exit 77
    fi
}

# Starts pbond (with any arguments) in a new 80x25 session. Ends a session
# started before, so one script can run several programs in turn; each gets
# a server of its own, so no run waits for the last one to shut down.
e2e_start()
{
    e2e_require_tmux
    if [[ -n "${E2E_STARTED:-}" ]]; then
        e2e_tmux kill-server >/dev/null 2>&1 || true
        rm -f "$E2E_DIR/status" "$E2E_DIR/pid" "$E2E_DIR/typed" "$E2E_DIR"/stty.*
        E2E_RUNS=$((E2E_RUNS + 1))
        E2E_SOCKET=$E2E_SOCKET_BASE-$E2E_RUNS
    fi
    # escape-time 0: tmux otherwise holds a lone Esc for 500 ms.
    e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
        env TERM=xterm-256color LC_ALL=C.UTF-8 sh "$E2E_HERE/pane.sh" "$E2E_DIR" "$E2E_BIN" "$@" \; \
        set -g escape-time 0 \; set -g remain-on-exit on
    E2E_STARTED=1
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Literal text, with no key names looked up.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }
# One row with its colours as SGR escape sequences (only where they change).
e2e_row_colours() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n "$(($1 + 1))p"; }
# One cell's character; a blank where tmux trimmed the row's trailing blanks.
e2e_char_at()
{
    local line cell
    line=$(e2e_row "$1")
    cell=${line:$2:1}
    printf '%s' "${cell:- }"
}

# The foreground and background of one cell as SGR numbers ("97 46" is
# bright white on cyan), or "default" where none is set. tmux writes a colour
# only where it changes, even across rows, so the rows above are read too.
e2e_style_at()
{
    local want_row=$1 want=$2 fg=default bg=default row=0 column i rest params p line
    local -a codes
    while IFS= read -r line; do
        column=0
        i=0
        while ((i < ${#line})); do
            if [[ "${line:i:2}" == $'\e[' ]]; then
                rest=${line:i+2}
                params=${rest%%m*}
                i=$((i + 2 + ${#params} + 1))
                IFS=';' read -ra codes <<<"${params:-0}"
                for p in "${codes[@]}"; do
                    case $p in
                    0) fg=default bg=default ;;
                    3[0-7] | 9[0-7]) fg=$p ;;
                    39) fg=default ;;
                    4[0-7] | 10[0-7]) bg=$p ;;
                    49) bg=default ;;
                    esac
                done
                continue
            fi
            if ((row == want_row && column == want)); then
                echo "$fg $bg"
                return
            fi
            column=$((column + 1))
            i=$((i + 1))
        done
        row=$((row + 1))
    done < <(e2e_tmux capture-pane -p -e -N -t "$E2E_SESSION")
    echo "none"
}

# Waits until the screen shows the text (fixed string); fails after the timeout.
e2e_wait_for()
{
    local text=$1 limit=${2:-$E2E_TIMEOUT} start=$SECONDS
    # The screen is taken whole first: a grep that stops reading early would
    # make the capture fail under pipefail.
    until [[ "$(e2e_screen)" == *"$text"* ]]; do
        ((SECONDS - start < limit)) || e2e_fail "the screen never showed \"$text\""
        sleep 0.05
    done
}

e2e_wait_gone()
{
    local text=$1 limit=${2:-$E2E_TIMEOUT} start=$SECONDS
    while [[ "$(e2e_screen)" == *"$text"* ]]; do
        ((SECONDS - start < limit)) || e2e_fail "the screen still shows \"$text\""
        sleep 0.05
    done
}

# Prints pbond's exit status once it has ended.
e2e_wait_exit()
{
    local limit=${1:-$E2E_TIMEOUT} start=$SECONDS
    until [[ -s "$E2E_DIR/status" ]]; do
        ((SECONDS - start < limit)) || e2e_fail "pbond did not end"
        sleep 0.01
    done
    cat "$E2E_DIR/status"
}

e2e_pid()
{
    local start=$SECONDS
    until [[ -s "$E2E_DIR/pid" ]]; do
        ((SECONDS - start < E2E_TIMEOUT)) || e2e_fail "pbond did not start"
        sleep 0.01
    done
    cat "$E2E_DIR/pid"
}

# A pane flag as tmux keeps it: alternate_on, cursor_flag, keypad_cursor_flag...
e2e_pane_flag() { e2e_tmux display-message -p -t "$E2E_SESSION" "#{$1}"; }

e2e_expect_eq()
{
    [[ "$1" == "$2" ]] || e2e_fail "$3: got \"$1\", expected \"$2\""
}

# After pbond has ended: the terminal is back as it was. The main screen
# (not the alternate one), a visible cursor, the cursor keys in normal mode,
# the same terminal modes as before, and a typed line is echoed and read.
e2e_expect_terminal_restored()
{
    e2e_wait_for "pbond ended"
    e2e_expect_eq "$(e2e_pane_flag alternate_on)" 0 "alternate screen after the end"
    e2e_expect_eq "$(e2e_pane_flag cursor_flag)" 1 "cursor visible after the end"
    e2e_expect_eq "$(e2e_pane_flag keypad_cursor_flag)" 0 "cursor keys mode after the end"
    diff "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" >&2 || e2e_fail "terminal modes changed"
    e2e_type "still usable"
    e2e_wait_for "still usable"
    e2e_keys Enter
    local start=$SECONDS
    until [[ -s "$E2E_DIR/typed" ]]; do
        ((SECONDS - start < E2E_TIMEOUT)) || e2e_fail "the typed line was not read"
        sleep 0.05
    done
    e2e_expect_eq "$(cat "$E2E_DIR/typed")" "still usable" "line read after the end"
}
