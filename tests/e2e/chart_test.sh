#!/usr/bin/env bash
# Entry 3 in a real terminal: the chart's text, and each bar in its colour at
# its columns with its relative height; any key brings the menu back.
set -uo pipefail
pbond="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is missing"; exit 77; }

work="$(mktemp -d)"
socket="pbond-chart-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- screen:"; tmux -L "$socket" capture-pane -p; exit 1; }

# Waits until the screen holds the text, or fails after about 5 seconds.
waitFor() {
  for _ in $(seq 50); do
    tmux -L "$socket" capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}

# One line per cell of screen row $1: column, foreground, background and
# character, from tmux's escape-coded capture. Colours are SGR numbers
# (30-37 / 40-47, 90-97 / 100-107, or 5;n for the 256-colour form; d for the
# default).
cellsOfRow() {
  tmux -L "$socket" capture-pane -p -e -S "$1" -E "$1" | LC_ALL=C awk '
    function sgr(params,   n, p, i) {
      n = split(params, p, ";")
      if (n == 0 || params == "") { fg = "d"; bg = "d"; return }
      for (i = 1; i <= n; i++) {
        if (p[i] == 0) { fg = "d"; bg = "d" }
        else if (p[i] == 39) fg = "d"
        else if (p[i] == 49) bg = "d"
        else if (p[i] == 38 && p[i + 1] == 5) { fg = "5;" p[i + 2]; i += 2 }
        else if (p[i] == 48 && p[i + 1] == 5) { bg = "5;" p[i + 2]; i += 2 }
        else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) fg = p[i]
        else if ((p[i] >= 40 && p[i] <= 47) || (p[i] >= 100 && p[i] <= 107)) bg = p[i]
      }
    }
    {
      fg = "d"; bg = "d"; col = -1; line = $0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (c == "\033") {
          j = i + 2; params = ""
          while (j <= length(line) && substr(line, j, 1) !~ /[A-Za-z]/) { params = params substr(line, j, 1); j++ }
          if (substr(line, j, 1) == "m") sgr(params)
          i = j; continue
        }
        if (c >= "\200" && c <= "\277" && col >= 0) { ch[col] = ch[col] c; continue }
        col++; f[col] = fg; b[col] = bg; ch[col] = c
      }
      for (k = 0; k <= col; k++) print k, f[k], b[k], ch[k]
    }'
}

# The cell's colours as "fg bg".
cellColours() { cellsOfRow "$1" | awk -v c="$2" '$1 == c { print $2, $3 }'; }

# True when either colour of the cell is the PC colour: 4 red, 2 green, in
# the 8-colour or 256-colour form.
hasColour() {
  local colours="$1" ansi="$2"
  for part in $colours; do
    case "$part" in
      3"$ansi" | 4"$ansi" | "5;$ansi") return 0 ;;
    esac
  done
  return 1
}

cd "$work" || exit 1
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "env TERM=xterm-256color LANG=C.UTF-8 '$pbond'" \; set -g escape-time 0
waitFor "Predict the Treasury Bond Yield"
tmux -L "$socket" send-keys 3
waitFor "Green is Positive - Red is Negative"
sleep 0.3

screen="$(tmux -L "$socket" capture-pane -p)"
row() { sed -n "$(($1 + 1))p" <<<"$screen"; }
[[ "$(row 16)" == "     Total Return         -1.99       -1.99       -3.27        2.34"* ]] || fail "row 16"
[[ "$(row 17)" == "     Annual Yield         -4.0        -4.0        -6.6         4.6"* ]] || fail "row 17"
[[ "$(row 18)" == "                         Model 1     Model 2    100% Bonds  100% Bills"* ]] || fail "row 18"
[[ "$(row 20)" == *"Future Results Cover Only 6 Months, July 1 to January 1"* ]] || fail "row 20"

# Bar columns in cells (8 pixels each): 212-236 -> 26-29, 308-332 -> 38-41,
# 404-428 -> 50-53, 500-524 -> 62-65. Rows (14 pixels each): bars of 4.0
# and 4.6 rise to pixel 160 (row 11), the 6.65 bar to 140 (row 10); all end
# at 200 (row 14).
declare -A colourOf=([27]=1 [39]=1 [51]=1 [63]=2)
for col in 27 39 51 63; do
  for r in 11 12 13; do
    hasColour "$(cellColours $r $col)" "${colourOf[$col]}" || fail "bar at column $col row $r: $(cellColours $r $col)"
  done
done
hasColour "$(cellColours 10 51)" 1 || fail "the 100% Bonds bar should reach row 10"
for col in 27 39 63; do
  hasColour "$(cellColours 10 "$col")" "${colourOf[$col]}" && fail "bar at column $col is too high"
done
for col in 33 45 57 70; do
  colours="$(cellColours 12 "$col")"
  hasColour "$colours" 1 || hasColour "$colours" 2 && fail "colour between the bars at column $col"
done

tmux -L "$socket" send-keys x
waitFor "1) Treasury Bond Models"
echo "PASS"
