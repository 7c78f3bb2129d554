# shellcheck shell=bash
# Helpers for the end-to-end tests: the real pbond in a private tmux server at
# 80x25. Source it from a *_test.sh script with the binary as its argument:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
#   e2e_start                        # pbond in a fresh directory ($E2E_WORK)
#   e2e_start_in DIR BINARY          # or another binary, in another directory
#   e2e_wait_for "Predict the"       # poll the screen for a text
#   e2e_keys Down Enter 2            # tmux key names or literal text
#   e2e_row 9                        # one screen row, as text (rows from 0)
#   e2e_cells                        # the screen cell by cell, with colours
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
# Characters, not bytes, where a test takes a row apart (${row:14:7}).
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
# shellcheck disable=SC2120 # the arguments are optional
e2e_start() { e2e_start_in "$E2E_WORK" "$E2E_BIN" "$@"; }

# The same for the given binary (and arguments), run in the given directory.
# Relative paths are taken from the current directory; links are kept.
e2e_start_in()
{
    local dir=${1:?e2e_start_in: no directory} binary=${2:?e2e_start_in: no binary}
    shift 2
    [[ $dir == /* ]] || dir=$PWD/$dir
    [[ $binary == /* ]] || binary=$PWD/$binary
    e2e_require_tmux
    if [[ -n "${E2E_STARTED:-}" ]]; then
        e2e_tmux kill-server >/dev/null 2>&1 || true
        rm -f "$E2E_DIR/status" "$E2E_DIR/pid" "$E2E_DIR/typed" "$E2E_DIR"/stty.*
        E2E_RUNS=$((E2E_RUNS + 1))
        E2E_SOCKET=$E2E_SOCKET_BASE-$E2E_RUNS
    fi
    # escape-time 0: tmux otherwise holds a lone Esc for 500 ms.
    e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
        env TERM=xterm-256color LC_ALL=C.UTF-8 sh "$E2E_HERE/pane.sh" "$E2E_DIR" "$dir" "$binary" "$@" \; \
        set -g escape-time 0 \; set -g remain-on-exit on
    E2E_STARTED=1
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Literal text, with no key names looked up.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }

# The screen cell by cell, one line a cell: row, column, character,
# foreground and background, separated by tabs (rows and columns from 0).
# Colours are SGR numbers as tmux writes them: 30-37 and 90-97 for the
# foreground, 40-47 and 100-107 for the background, 38;5;N / 48;5;N and
# 38;2;R;G;B / 48;2;R;G;B for the longer forms, "default" where none is set
# ("97 46" is bright white on cyan). Other attributes are left out. The
# fixed colours pbond sends for the PC's 16 on a terminal of 256 (38;5;63
# for light blue) are written as the 16-colour numbers of the same PC colour
# (94), so one expectation holds for either; E2E_RAW_COLOURS=1 keeps them.
e2e_cells() { e2e_tmux capture-pane -p -e -N -t "$E2E_SESSION" | e2e_decode_cells; }

# The decoder itself, from a capture-pane -p -e on its input. tmux writes a
# colour only where it changes, even across rows, so the colours carry over
# from one row to the next. A row's blanks after its last written cell (those
# an erase made) are not in the capture, and so not in the list.
e2e_decode_cells()
{
    # Read as bytes, as every awk can: a character's UTF-8 continuation bytes
    # (0x80-0xbf) join its first byte.
    LC_ALL=C awk -v raw="${E2E_RAW_COLOURS:-}" '
        BEGIN {
            # fixed colour of each PC colour, and the ANSI colour of it
            split("16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231", fixed, " ")
            split("0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15", ansi, " ")
            for (k = 1; k <= 16; k++) {
                a = ansi[k] + 0
                pcFg[fixed[k]] = a < 8 ? 30 + a : 90 + a - 8
                pcBg[fixed[k]] = a < 8 ? 40 + a : 100 + a - 8
            }
        }
        function sgr(params,   n, p, i, c, v) {
            n = split(params, p, ";")
            if (n == 0) { n = 1; p[1] = 0 }
            for (i = 1; i <= n; i++) {
                c = p[i] + 0
                if (c == 0) { fg = "default"; bg = "default" }
                else if (c == 38 || c == 48) {
                    if (p[i + 1] == 5) {
                        v = c ";5;" p[i + 2]
                        if (raw == "" && (p[i + 2] in pcFg)) v = c == 38 ? pcFg[p[i + 2]] : pcBg[p[i + 2]]
                        i += 2
                    }
                    else { v = c ";2;" p[i + 2] ";" p[i + 3] ";" p[i + 4]; i += 4 }
                    if (c == 38) fg = v; else bg = v
                }
                else if (c == 39) fg = "default"
                else if (c == 49) bg = "default"
                else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c
                else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) bg = c
            }
        }
        BEGIN { fg = "default"; bg = "default"; row = -1 }
        {
            row++; col = -1; line = $0; len = length(line)
            for (i = 1; i <= len; i++) {
                ch = substr(line, i, 1)
                if (ch == "\033" && substr(line, i + 1, 1) == "[") {
                    # Parameters up to the final byte; only "m" sets colours.
                    for (j = i + 2; j <= len && substr(line, j, 1) !~ /[@-~]/; j++) {}
                    if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
                    i = j
                    continue
                }
                if (ch == "\033" && substr(line, i + 1, 1) == "]") {
                    # A string up to BEL or ESC \ (a hyperlink): no cell.
                    for (j = i + 2; j <= len; j++) {
                        if (substr(line, j, 1) == "\007") break
                        if (substr(line, j, 2) == "\033\\") { j++; break }
                    }
                    i = j
                    continue
                }
                if (ch >= "\200" && ch < "\300" && col >= 0) { text[col] = text[col] ch; continue }
                col++
                text[col] = ch; fore[col] = fg; back[col] = bg
            }
            for (c = 0; c <= col; c++) printf "%d\t%d\t%s\t%s\t%s\n", row, c, text[c], fore[c], back[c]
        }'
}

# One cell as "character<TAB>fg<TAB>bg"; a blank with colours "none" where the
# capture has no such cell. e2e_pick_cell takes it from the cells on its input,
# for many looks at one capture.
e2e_cell_at() { e2e_cells | e2e_pick_cell "$1" "$2"; }
e2e_pick_cell()
{
    awk -F'\t' -v row="$1" -v col="$2" '
        $1 == row && $2 == col { cell = $3 "\t" $4 "\t" $5 }
        END { print (cell == "" ? " \tnone\tnone" : cell) }'
}
# One cell's character; a blank where tmux trimmed the row's trailing blanks.
e2e_char_at()
{
    local char fg bg
    IFS=$'\t' read -r char fg bg <<<"$(e2e_cell_at "$1" "$2")"
    printf '%s' "${char:- }"
}
# The foreground and background of one cell ("97 46"), or "none".
e2e_style_at()
{
    local char fg bg
    IFS=$'\t' read -r char fg bg <<<"$(e2e_cell_at "$1" "$2")"
    if [[ $fg == none ]]; then echo none; else echo "$fg $bg"; fi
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

# Waits until one screen row reads the text exactly (tmux drops the blanks
# at the end of a row); fails after the timeout.
e2e_wait_row()
{
    local row=$1 text=$2 limit=${3:-$E2E_TIMEOUT} start=$SECONDS
    until [[ "$(e2e_row "$row")" == "$text" ]]; do
        ((SECONDS - start < limit)) || e2e_fail "row $row reads \"$(e2e_row "$row")\", expected \"$text\""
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

# From the title page to entry 1's results the only way the menu allows:
# entry 2 once (loading pbond.dat), Esc back, then 1; waits for both models.
e2e_open_results()
{
    e2e_wait_for "1) Treasury Bond Models"
    e2e_keys 2
    e2e_wait_for "Enter Column to change 1-3"
    e2e_keys Escape
    e2e_wait_for "1) Treasury Bond Models"
    e2e_keys 1
    e2e_wait_for "MODEL #2"
    e2e_wait_for "Holding Bills"
}

# Prints pbond's exit status once it has ended (an optional timeout).
# shellcheck disable=SC2120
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
