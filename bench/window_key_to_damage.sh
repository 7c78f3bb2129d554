#!/usr/bin/env bash
# The window's time from a key to the X server's damage event, under a fresh
# Xvfb screen (no GPU: the software path): pbond --window on its title page,
# Down and Up in turn, timed by pbond_window_damage; then, where xterm and
# dialog are installed, the same for a peer on the same screen: an 80x25
# xterm showing dialog's menu, whose highlight the same keys move.
#   bench/window_key_to_damage.sh PBOND [SCREEN] [--runs N]
#   e.g. bench/window_key_to_damage.sh build-release/pbond 1280x1024
# The window opens at 1067x800 on a 1280x1024 screen.
set -euo pipefail
bin=$(realpath "${1:?usage: $0 PBOND [WIDTHxHEIGHT] [--runs N]}")
shift
size=1280x1024
if [[ $# -gt 0 && $1 != --* ]]; then
    size=$1
    shift
fi
tool=${PBOND_WINDOW_DAMAGE:-$(dirname "$bin")/bench/pbond_window_damage}
[[ -x $tool ]] || { echo "no $tool: build the target pbond_window_damage (libxdamage-dev, libxtst-dev)" >&2; exit 1; }
work=$(mktemp -d)
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
shown=
trap 'kill $shown $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 5 display <&"$fd"
export DISPLAY=":$display"

(cd "$work" && exec "$bin" --window --quiet) &
shown=$!
echo "pbond --window ($(xdotool search --sync --name '^pbond' getwindowgeometry | awk '/Geometry/ {print $2}' | head -1)" \
    "on a $size screen): $("$tool" "$@")"
kill "$shown"
wait "$shown" 2>/dev/null || true

if command -v xterm >/dev/null && command -v dialog >/dev/null; then
    xterm -T peer -geometry 80x25 -e dialog --menu "Pick one" 20 60 10 1 one 2 two 3 three 4 four 5 five &
    shown=$!
    echo "xterm with dialog --menu: $("$tool" --name peer "$@")"
fi
