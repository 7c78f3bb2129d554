#!/usr/bin/env bash
# pbond --window under Xvfb (no window manager): the window shows the
# renderer's frame pixel for pixel, scaled as the window scales it (sharp,
# and with --scale=integer), on the title page, after Down, in the editor,
# on the chart and in a window smaller than the frame; on a laptop's
# 1366x768 screen the window opens on the screen and full screen is
# 1024x768 in the middle and comes back as it was, also under a window
# manager (openbox, where installed), whose frame stays on the screen;
# without a display it says so and exits 1 at once; Esc ends with status 0;
# closing the window ends the run without saving.
# Skipped (77) where Xvfb, xdotool or ImageMagick's import is missing, or the
# binary was built without the window.
#
# Every wait here is bounded and ends in a message: each X client runs under
# a timeout (import asks for a click where its window has gone, xdotool's
# --sync waits for a window manager that may not come), each poll has a
# deadline, and a poll that waits on the window gives up at once, with the
# window program's status and words, when that program has ended.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

for tool in Xvfb xdotool xwininfo xprop import python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (deps.sh test installs xvfb, xdotool, x11-utils, imagemagick)" >&2
        exit 77
    fi
done
# Every pbond here runs in the test's own folder: the window takes the
# lock on the folder's table before it looks for a display, so two tests
# started in one folder would find each other's.
cd "$E2E_WORK"
probe=$(env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_BIN" --window --quiet 2>&1 </dev/null || true)
if [[ $probe == *"built without SDL2"* ]]; then
    echo "SKIP: this pbond was built without the window (PBOND_WINDOW=OFF)" >&2
    exit 77
fi

# No display: one line that says so, status 1 (not the hang guard's 124);
# nothing from SDL or Wayland about other variables.
for display in "" ":$((90000 + RANDOM))"; do
    status=0
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 5 "$E2E_BIN" --window --quiet 2>&1 </dev/null) ||
        status=$?
    e2e_expect_eq "$status" 1 "status without a display (DISPLAY='$display')"
    [[ $(wc -l <<<"$out") == 1 && $out == "pbond: cannot open a window: "* && $out != *XDG_RUNTIME_DIR* ]] ||
        e2e_fail "without a display (DISPLAY='$display') it said: $out"
done
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_BIN" --window 2>&1 </dev/null) == *"no display"* ]] ||
    e2e_fail "DISPLAY unset: the message does not say there is no display"

# An X client of the test's, ended if it outlasts its limit.
bounded() { timeout -k 2 10 "$@"; }

# Polls the command until it succeeds or the seconds have passed (status 1).
poll_until()
{
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

xvfb_pids=()
pbond_pid=
window_cleanup()
{
    local pids=("${xvfb_pids[@]}") end=$((SECONDS + 5))
    [[ -n "$pbond_pid" ]] && pids+=("$pbond_pid")
    kill "${pids[@]}" 2>/dev/null || true # openbox may have ended with its display
    # Nothing left writing into the test's folder, and no wait without end.
    while [[ -n "$(jobs -pr)" ]] && ((SECONDS < end)); do
        sleep 0.05
    done
    # shellcheck disable=SC2046 # one word per job
    kill -9 $(jobs -pr) 2>/dev/null || true
    wait 2>/dev/null || true
    e2e_cleanup
}
trap window_cleanup EXIT

# A display of its own, of the given size. Its number is one that no server
# holds, by lock file or by socket: servers of other sandboxes on this
# machine may hold the abstract socket (which clients try first) without a
# lock file here, so Xvfb's own choice (-displayfd) could give a display
# whose clients reach another server. The display must then answer, at the
# size asked for; else another number is tried.
#
# -noreset: by default an X server starts afresh each time its last client
# leaves, and drops every client that connects while it does. Here the
# test's own tools are often the only clients between two windows, so the
# window program, or openbox, connecting just as one of them left was cut
# off: at its start ("x11 not available"), or after it had made its window,
# which then vanished under the test's screenshot. (Measured: of 1000
# XOpenDisplay calls in a row, each closing before the next, about 1 in 100
# fails without -noreset, none of 3000 with it.)
display_size() { [[ $(bounded xdotool getdisplaygeometry 2>/dev/null) == "${1/x/ }" ]]; }
start_xvfb()
{
    local size=$1 number try
    for try in $(seq 10); do
        number=$((200 + RANDOM % 800))
        [[ -e /tmp/.X$number-lock ]] && continue
        grep -q "/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null && continue
        Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -noreset -ardelay 60000 >"$E2E_DIR/xvfb.log" 2>&1 &
        xvfb_pids+=($!)
        export DISPLAY=":$number"
        local end=$((SECONDS + 10))
        while kill -0 "${xvfb_pids[-1]}" 2>/dev/null && ((SECONDS < end)); do
            # Ours, not a server another test started on the same number
            # at the same moment: the lock file holds the server's pid.
            if display_size "$size" && [[ $(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null) == "${xvfb_pids[-1]}" ]]; then
                return
            fi
            sleep 0.05
        done
        kill "${xvfb_pids[-1]}" 2>/dev/null || true
    done
    e2e_fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
}

# The window writes both blink phases of each picture it shows, $frame.on
# and $frame.off, whenever the picture changes (not on a blink alone).
frame="$E2E_DIR/frame.ppm"
scale=
window=

# Whether the window program has ended (its status written), and what it
# said, for a wait that can give up at once.
window_ended() { [[ -s "$E2E_DIR/status" ]]; }
window_end_words() { echo "the window program ended with status $(cat "$E2E_DIR/status"): $(cat "$E2E_DIR/out")"; }

# The one window titled pbond, once the window program has drawn its first
# picture: a file to poll, so that no X client comes and goes while the
# program connects.
window_found()
{
    window_ended && return 0
    [[ -s "$frame.off" ]] || return 1
    local found
    found=$(bounded xdotool search --name '^pbond - ' 2>/dev/null) || return 1
    [[ $(wc -l <<<"$found") == 1 ]] || e2e_fail "more than one window titled pbond: $found"
    window=$found
}

start_window()
{
    rm -f "$frame".* "$E2E_DIR/status" "$E2E_DIR/pid"
    pbond_pid=
    (cd "$E2E_WORK" || exit
     if [[ ${1:-} == backtest ]]; then # a command's chart, in the window
         command=("$E2E_BIN" "$@")
     else
         command=("$E2E_BIN" --window --quiet "$@")
     fi
     PBOND_FRAME_FILE="$frame" timeout 60 "${command[@]}" >"$E2E_DIR/out" 2>&1 &
     echo $! >"$E2E_DIR/pid"
     status=0
     wait $! || status=$? # not an end of the subshell under set -e
     echo $status >"$E2E_DIR/status") &
    scale=
    [[ " $* " == *" --scale=integer "* ]] && scale=--scale=integer
    window=
    poll_until 10 test -s "$E2E_DIR/pid" || e2e_fail "the window program did not start (started with: $*)"
    pbond_pid=$(cat "$E2E_DIR/pid")
    poll_until 30 window_found || true
    window_ended && e2e_fail "no window (started with: $*): $(window_end_words)"
    [[ -n "$window" ]] ||
        e2e_fail "no window titled pbond within 30 s (started with: $*): $(cat "$E2E_DIR/out"); the display $DISPLAY now:" \
            "$(bounded xdotool getdisplaygeometry 2>&1); Xvfb: $(cat "$E2E_DIR/xvfb.log")"
    bounded xdotool windowfocus "$window" || e2e_fail "the window could not take the focus"
}

wait_status()
{
    if poll_until 20 window_ended; then
        cat "$E2E_DIR/status"
    else
        echo "still running"
    fi
}

# Ends the window the test no longer needs (its timeout passes the signal on),
# and waits until it has.
stop_window()
{
    kill "$pbond_pid" 2>/dev/null || true
    wait_status >/dev/null
    pbond_pid=
}

frame_sum() { cat "$frame.on" "$frame.off" 2>/dev/null | md5sum; }

# A key, then the wait until the window has drawn a new picture for it.
frame_changed() { window_ended || [[ $(frame_sum) != "$1" ]]; }
press_and_wait()
{
    local key=$1 before
    before=$(frame_sum)
    bounded xdotool key "$key" || e2e_fail "xdotool could not type $key"
    poll_until 20 frame_changed "$before" || e2e_fail "$key drew nothing new"
    window_ended && e2e_fail "after $key: $(window_end_words)"
    return 0
}

# The window's geometry as WIDTHxHEIGHT+X+Y, X and Y on the screen (inside
# a window manager's frame, where there is one).
geometry()
{
    bounded xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print w "x" h "+" x "+" y}'
}

geometry_is() { window_ended || [[ $(geometry) == "$1" ]]; }
wait_geometry()
{
    local want=$1
    poll_until 10 geometry_is "$want" || e2e_fail "the window is $(geometry), not $want"
    window_ended && e2e_fail "waiting for the window to be $want: $(window_end_words)"
    return 0
}

# The screenshot against the picture the window shows now, in either phase
# of the blink. The picture's files change only when the picture does, so
# once the window has presented it the comparison holds whenever the
# screenshot is taken; the tries only wait for that present (or for a new
# size to be drawn).
frame_shown()
{
    window_ended && return 0
    # cat, not cp: the window may rename a new file into place meanwhile
    # (a window event redraws), which cp takes for a failure; the file
    # once opened is whole either way.
    cat "$frame.on" >"$E2E_DIR/expected.on.ppm"
    cat "$frame.off" >"$E2E_DIR/expected.off.ppm"
    bounded import -window "$window" -depth 8 "$E2E_DIR/shot.ppm" 2>"$E2E_DIR/compare" &&
        bounded python3 "$E2E_HERE/window_compare.py" $scale "$E2E_DIR/shot.ppm" \
            "$E2E_DIR/expected.on.ppm" "$E2E_DIR/expected.off.ppm" >"$E2E_DIR/compare"
}
expect_frame_shown()
{
    local what=$1
    poll_until 20 frame_shown || e2e_fail "$what: the window is not the renderer's frame: $(cat "$E2E_DIR/compare")"
    window_ended && e2e_fail "$what: $(window_end_words)"
    return 0
}

start_xvfb 1280x1024
start_window
wait_geometry 1067x800+106+112 # twice the text frame's lines, in the middle
expect_frame_shown "title page"
press_and_wait Down
expect_frame_shown "after Down"
# The editor (its cursor blinking) and the chart in mode 10h, each against
# its frame: the chart fills the same picture as the text.
press_and_wait 2
expect_frame_shown "the editor"
press_and_wait Escape
press_and_wait 3
expect_frame_shown "the chart"
cat "$frame.off" >"$E2E_DIR/menu-chart.ppm"
press_and_wait x
# Smaller than the frame: every letter still there, as the scaler has it.
bounded xdotool windowsize "$window" 600 350
wait_geometry 600x350+106+112
expect_frame_shown "a window of 600x350"
# A key that ends the program: its window may be gone before xdotool is
# done with it (BadWindow), so only the program's own status counts.
bounded xdotool key Escape || true
status=$(wait_status)
[[ $status == 0 ]] || {
    expect_frame_shown "still running after Esc" # which screen it shows, if any other
    e2e_fail "exit status after Esc: $status; $(cat "$E2E_DIR/out")"
}
pbond_pid=

# Whole multiples by nearest neighbour, where asked for.
start_window --scale=integer
expect_frame_shown "the title page at --scale=integer"
press_and_wait 2
expect_frame_shown "the editor at --scale=integer"
stop_window

# A command's chart in the window: the backtest's figures, not the menu's.
cp -r "$E2E_HERE/../../examples/series" "$E2E_WORK/series"
start_window backtest --series series --from 2020-04 --to 2024-11 --chart --window
expect_frame_shown "the backtest's chart"
cmp -s "$frame.off" "$E2E_DIR/menu-chart.ppm" && e2e_fail "the backtest's chart shows the menu's figures"
bounded xdotool key x || true # it ends the program, as Esc above
status=$(wait_status)
e2e_expect_eq "$status" 0 "status of backtest --chart --window ($(cat "$E2E_DIR/out"))"
pbond_pid=

# A laptop's screen: the window on it, full screen fills its height at 4:3,
# and back the window is as it was.
start_xvfb 1366x768
rm -rf "$E2E_WORK"/*
start_window
wait_geometry 1024x768+171+0
expect_frame_shown "the title page on 1366x768"
bounded xdotool key alt+Return
wait_geometry 1366x768+0+0
expect_frame_shown "full screen on 1366x768" # the picture 1024x768 in the middle
bounded xdotool key alt+Return
wait_geometry 1024x768+171+0
expect_frame_shown "back from full screen on 1366x768"

stop_window

# The same under a window manager (openbox, where installed): the window's
# frame on the screen, full screen the whole screen, and back as it was.
if command -v openbox >/dev/null 2>&1; then
    start_xvfb 1366x768
    openbox >"$E2E_DIR/openbox.log" 2>&1 &
    xvfb_pids+=($!)
    wm_ready() { bounded xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    poll_until 10 wm_ready || e2e_fail "openbox did not start: $(cat "$E2E_DIR/openbox.log")"
    rm -rf "$E2E_WORK"/*
    start_window
    bounded xdotool windowactivate --sync "$window" 2>/dev/null || true
    framed=
    frame_known()
    {
        framed=$(bounded xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
        [[ -n "$framed" ]]
    }
    poll_until 5 frame_known || true
    # The window is made smaller to its frame, where it was too tall, once
    # the frame is known: wait for that, not for a time.
    IFS=', ' read -r left right top bottom <<<"${framed:-0, 0, 0, 0}"
    windowed=
    frame_on_screen()
    {
        window_ended && return 0
        windowed=$(geometry)
        IFS='x+' read -r width height x y <<<"$windowed"
        ((y - top >= 0 && y + height + bottom <= 768 && x - left >= 0 && x + width + right <= 1366))
    }
    poll_until 10 frame_on_screen && ! window_ended ||
        e2e_fail "under openbox the window ($windowed, frame $framed) runs off the 1366x768 screen"
    expect_frame_shown "the title page under openbox"
    bounded xdotool key alt+Return
    wait_geometry 1366x768+0+0
    expect_frame_shown "full screen under openbox"
    bounded xdotool key alt+Return
    wait_geometry "$windowed"
    expect_frame_shown "back from full screen under openbox"
    stop_window
fi

# Closing the window: a hang-up, so nothing is saved.
rm -rf "$E2E_WORK"/*
start_window
bounded python3 "$E2E_HERE/window_close.py" "$window" || e2e_fail "the window could not be asked to close"
status=$(wait_status)
e2e_expect_eq "$status" 0 "exit status after the window was closed ($(cat "$E2E_DIR/out"))"
pbond_pid=
[[ -z "$(ls -A "$E2E_WORK")" ]] || e2e_fail "closing the window left files: $(ls -A "$E2E_WORK")"
echo "ok"
