#!/usr/bin/env bash
# Entries 4 and 5 in a real terminal, started from an empty directory: the
# headings, the first page, paging, and where the documents are found (the
# current directory first, then share/pbond beside the binary's bin folder).
set -uo pipefail
pbond="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is missing"; exit 77; }
source_dir="${PBOND_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

work="$(mktemp -d)"
socket="pbond-viewer-$$-0"
starts=0
cleanup() { tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- screen:"; tmux -L "$socket" capture-pane -p; exit 1; }
screen() { tmux -L "$socket" capture-pane -p; }
row() { screen | sed -n "$(($1 + 1))p"; }

waitFor() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}
# Waits until screen row $1 reads $2 (trailing blanks are not captured).
waitRow() {
  for _ in $(seq 50); do
    [[ "$(row "$1")" == "$2" ]] && return 0
    sleep 0.1
  done
  fail "row $1 should read '$2' but reads '$(row "$1")'"
}
start() {
  # A fresh server for every start: a killed one may still be going away.
  tmux -L "$socket" kill-server 2>/dev/null
  starts=$((starts + 1))
  socket="pbond-viewer-$$-$starts"
  # A private configuration, and no hold on a lone Esc (tmux waits 500 ms).
  (cd "$1" && tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "env TERM=xterm-256color LANG=C.UTF-8 '$2'" \; set -g escape-time 0)
  waitFor "Predict the Treasury Bond Yield"
}
# Line $2 (from 0) of document $1 as the viewer shows it from column 4.
docLine() {
  local text
  text="$(tr -d '\r' <"$1" | sed -n "$(($2 + 1))p" | sed 's/ *$//')"
  [[ -n "$text" ]] && printf '    %s' "$text"
}

manual="$source_dir/data/manual.txt"
table="$source_dir/data/table.dat"
rule="    ===================================================================="

mkdir "$work/empty"
start "$work/empty" "$pbond"

tmux -L "$socket" send-keys 5
waitFor "* Users Manual *"
waitRow 1 "$rule"
waitRow 3 "                            * Users Manual *"
waitRow 5 "$rule"
waitRow 6 "$(docLine "$manual" 0)"
waitRow 23 "$(docLine "$manual" 17)"
tmux -L "$socket" send-keys Down
waitRow 6 "$(docLine "$manual" 1)"
waitRow 23 "$(docLine "$manual" 18)"
tmux -L "$socket" send-keys NPage
waitRow 6 "$(docLine "$manual" 16)"
tmux -L "$socket" send-keys PPage
waitRow 6 "$(docLine "$manual" 0)"
tmux -L "$socket" send-keys Escape
waitFor "1) Treasury Bond Models"

tmux -L "$socket" send-keys 4
waitFor "End-of-Month"
waitRow 2 "    End-of-Month  Actual     Model 1      Model 2     Model 1    Model 2"
waitRow 3 "    Date         Yield     Predicted    Predicted     Money      Money"
waitRow 4 "                             Yield        Yield        Pot        Pot"
waitRow 6 "$(docLine "$table" 0)"
tmux -L "$socket" send-keys Escape
waitFor "1) Treasury Bond Models"

# An installed tree moved elsewhere still finds its own documents, and a
# document in the current directory comes before them.
mkdir -p "$work/moved/bin" "$work/moved/share/pbond" "$work/here"
cp "$pbond" "$work/moved/bin/pbond"
printf 'MANUAL OF THE MOVED INSTALL\r\n' >"$work/moved/share/pbond/manual.txt"
start "$work/here" "$work/moved/bin/pbond"
tmux -L "$socket" send-keys 5
waitRow 6 "    MANUAL OF THE MOVED INSTALL"
tmux -L "$socket" send-keys Escape
waitFor "1) Treasury Bond Models"

printf 'MANUAL OF THIS DIRECTORY\r\n' >"$work/here/manual.txt"
tmux -L "$socket" send-keys 5
waitRow 6 "    MANUAL OF THIS DIRECTORY"
tmux -L "$socket" send-keys Escape
waitFor "1) Treasury Bond Models"
echo "PASS"
