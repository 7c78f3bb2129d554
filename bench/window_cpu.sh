#!/usr/bin/env bash
# The window's CPU over 10 s on the menu (no cursor) and in the editor (the
# cursor blinking), and its resident memory, under a fresh Xvfb screen.
#   bench/window_cpu.sh PBOND [SCREEN]      e.g. build/pbond 1280x1024
set -euo pipefail
bin=$(realpath "${1:?usage: $0 PBOND [WIDTHxHEIGHT]}")
size=${2:-1280x1024}
work=$(mktemp -d)
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 5 display <&"$fd"
export DISPLAY=":$display"
(cd "$work" && exec "$bin" --window --quiet) &
pbond=$!
trap 'kill $pbond $xvfb 2>/dev/null; rm -rf "$work"' EXIT
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^pbond' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.05
done
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pbond/stat"; } # utime + stime
per_second=$(getconf CLK_TCK)
measure()
{
    local before after
    before=$(ticks)
    sleep 10
    after=$(ticks)
    echo "$1: $(((after - before) * 1000 / per_second)) ms of CPU in 10 s," \
        "$(awk '/VmRSS/ {printf "%.1f MiB", $2 / 1024}' "/proc/$pbond/status") resident"
}
echo "window $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}') on a $size screen"
measure "menu"
xdotool key --window "$window" 2
sleep 1
measure "editor (cursor blinking)"
