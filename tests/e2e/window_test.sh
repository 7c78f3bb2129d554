#!/usr/bin/env bash
# pbond --window under Xvfb: the window shows the renderer's frame pixel for
# pixel (scaled as the window scales it) on the title page, after Down, in
# the editor and on the chart; Esc ends with status 0; closing the window
# ends the run without saving.
# Skipped (77) where Xvfb, xdotool or ImageMagick's import is missing, or the
# binary was built without the window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

for tool in Xvfb xdotool import python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (deps.sh test installs xvfb, xdotool, imagemagick)" >&2
        exit 77
    fi
done
probe=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$E2E_BIN" --window --quiet 2>&1 </dev/null || true)
if [[ $probe == *"built without SDL2"* ]]; then
    echo "SKIP: this pbond was built without the window (PBOND_WINDOW=OFF)" >&2
    exit 77
fi

xvfb_pid=
pbond_pid=
window_cleanup()
{
    [[ -n "$pbond_pid" ]] && kill "$pbond_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    e2e_cleanup
}
trap window_cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the fd.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$E2E_DIR/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 50); do
    read -r -t 0.1 display <&"$displayfd" && break
done
[[ -n "$display" ]] || e2e_fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
export DISPLAY=":$display"

# The window writes both blink phases of each picture it shows, $frame.on
# and $frame.off, whenever the picture changes (not on a blink alone).
frame="$E2E_DIR/frame.ppm"
start_window()
{
    rm -f "$frame".* "$E2E_DIR/status"
    (cd "$E2E_WORK" && PBOND_FRAME_FILE="$frame" timeout 60 "$E2E_BIN" --window --quiet >"$E2E_DIR/out" 2>&1
     echo $? >"$E2E_DIR/status") &
    pbond_pid=$!
    window=
    for _ in $(seq 400); do
        window=$(xdotool search --name '^pbond$' 2>/dev/null | head -1) && [[ -n "$window" && -s "$frame.off" ]] && break
        sleep 0.05
    done
    [[ -n "$window" && -s "$frame.off" ]] || e2e_fail "no window titled pbond: $(cat "$E2E_DIR/out")"
    xdotool windowfocus "$window"
}

frame_sum() { cat "$frame.on" "$frame.off" 2>/dev/null | md5sum; }

# A key, then the wait until the window has drawn a new picture for it.
press_and_wait()
{
    local key=$1 before
    before=$(frame_sum)
    xdotool key "$key"
    for _ in $(seq 400); do
        [[ $(frame_sum) != "$before" ]] && return
        sleep 0.025
    done
    e2e_fail "$key drew nothing new"
}

# The screenshot against the picture the window shows now, in either phase
# of the blink. The picture's files change only when the picture does, so
# once the window has presented it the comparison holds whenever the
# screenshot is taken; the tries only wait for that present.
expect_frame_shown()
{
    local what=$1 _
    for _ in $(seq 50); do
        cp "$frame.on" "$E2E_DIR/expected.on.ppm"
        cp "$frame.off" "$E2E_DIR/expected.off.ppm"
        import -window "$window" -depth 8 "$E2E_DIR/shot.ppm"
        if python3 "$E2E_HERE/window_compare.py" "$E2E_DIR/shot.ppm" \
            "$E2E_DIR/expected.on.ppm" "$E2E_DIR/expected.off.ppm" >"$E2E_DIR/compare"; then
            return
        fi
        sleep 0.1
    done
    e2e_fail "$what: the window is not the renderer's frame: $(cat "$E2E_DIR/compare")"
}

wait_status()
{
    local _
    for _ in $(seq 400); do
        [[ -s "$E2E_DIR/status" ]] && cat "$E2E_DIR/status" && return
        sleep 0.05
    done
    echo "still running"
}

start_window
expect_frame_shown "title page"
press_and_wait Down
expect_frame_shown "after Down"
# The editor (its cursor blinking) and the chart in mode 10h, each against
# its frame.
press_and_wait 2
expect_frame_shown "the editor"
press_and_wait Escape
press_and_wait 3
expect_frame_shown "the chart"
press_and_wait x
xdotool key Escape
e2e_expect_eq "$(wait_status)" 0 "exit status after Esc"
pbond_pid=

# Closing the window: a hang-up, so nothing is saved.
rm -f "$E2E_WORK"/*
start_window
python3 "$E2E_HERE/window_close.py" "$window"
e2e_expect_eq "$(wait_status)" 0 "exit status after the window was closed"
pbond_pid=
[[ -z "$(ls -A "$E2E_WORK")" ]] || e2e_fail "closing the window left files: $(ls -A "$E2E_WORK")"
echo "ok"
