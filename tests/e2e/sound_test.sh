#!/usr/bin/env bash
# The key clicks as they reach the system's sound: ALSA's default device is
# a file here (a scratch HOME's .asoundrc: the file plugin over the null
# device), so the samples pbond plays can be measured without a sound card.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
e2e_require_tmux
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed" >&2; exit 77; }

export HOME="$E2E_DIR/home"
mkdir -p "$HOME"
# Every open of the device writes a file of its own (name.0001, ...).
cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$HOME/sound-%r-%c-%b-%f.raw"
  format "raw"
  truncate false
}
ASOUND

# Down, Down, Up and 2 on the menu; r, r and Esc in the editor; Esc on the
# menu. Each key is taken before the next is sent.
e2e_start
e2e_wait_for "Predict the Treasury Bond Yield"
# ALSA waits for the first tone: the title page has neither loaded it nor
# read its configuration.
grep -q libasound "/proc/$(e2e_pid)/maps" && e2e_fail "the title page has ALSA's library loaded"
for key in Down Down Up; do
    e2e_keys "$key"
    sleep 0.1
done
e2e_keys 2
e2e_wait_for "Enter Column to change"
e2e_keys r
sleep 0.1
e2e_keys r
sleep 0.1
e2e_keys Escape
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"

# The clicks: one file, 48 kHz mono 16-bit, eight tones that start and end
# at silence, each's length and pitch.
files=("$HOME"/sound-*)
e2e_expect_eq "${#files[@]}" 1 "sound files (one open of the device)"
[[ ${files[0]} == */sound-48000-1-16-S16_LE.raw ]] || e2e_fail "the device played ${files[0]##*/}"
measured=$(python3 - "${files[0]}" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data)
tones, current = [], []
for s in samples:
    if s == 0:
        if current:
            tones.append(current)
        current = []
    else:
        current.append(s)
if current:
    tones.append(current)
out = []
for t in tones:
    frames = len(t) + 2  # the silent first and last frames
    periods = sum(1 for a, b in zip(t, t[1:]) if a < 0 < b) + 1
    out.append("%d:%d" % (frames * 1000 // 48000, round(periods * 48000 / frames)))
print(" ".join(out))
PY
)
# milliseconds:hertz, short on the menu and long in the editor.
e2e_expect_eq "$measured" "10:1000 10:1000 10:1000 10:1000 20:1000 20:1000 20:1000 10:1000" "clicks"

# With the device open, a stop signal still ends pbond at once as the signal
# has it, and gives the terminal back.
for signal in TERM:143 HUP:129; do
    e2e_start
    e2e_wait_for "Predict the Treasury Bond Yield"
    e2e_keys Down
    sleep 0.1
    kill -s "${signal%:*}" "$(e2e_pid)"
    e2e_expect_eq "$(e2e_wait_exit)" "${signal#*:}" "exit status after SIG${signal%:*} with sound"
    e2e_expect_terminal_restored
done

# --quiet opens no device at all.
rm -f "$HOME"/sound-*
e2e_start --quiet
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys Down
sleep 0.1
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status with --quiet"
compgen -G "$HOME/sound-*" >/dev/null && e2e_fail "--quiet opened the sound device"

# PBOND_QUIET=1 in the environment does the same.
rm -f "$HOME"/sound-*
PBOND_QUIET=1 e2e_start
e2e_wait_for "Predict the Treasury Bond Yield"
e2e_keys Down
sleep 0.1
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status with PBOND_QUIET=1"
compgen -G "$HOME/sound-*" >/dev/null && e2e_fail "PBOND_QUIET=1 opened the sound device"
echo "PASS"
