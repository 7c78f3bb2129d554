#!/usr/bin/env bash
# Standard input that ends. Not a terminal at all (/dev/null, closed): pbond
# says so and ends at once. A terminal that hangs up under it without a
# SIGHUP (the pty is not its controlling terminal): on every screen it ends
# cleanly with status 0, without saving and without spinning; while it waits
# for a key it uses no CPU to speak of.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

for how in null closed; do
    start=$SECONDS
    set +e
    if [[ $how == null ]]; then
        (cd "$E2E_WORK" && timeout 10 "$E2E_BIN" </dev/null >"$E2E_DIR/out" 2>&1)
    else
        (cd "$E2E_WORK" && timeout 10 "$E2E_BIN" <&- >"$E2E_DIR/out" 2>&1)
    fi
    status=$?
    set -e
    e2e_expect_eq "$status" 1 "exit status with standard input $how"
    grep -q "needs a terminal" "$E2E_DIR/out" || e2e_fail "no message with standard input $how: $(cat "$E2E_DIR/out")"
    ((SECONDS - start <= 2)) || e2e_fail "standard input $how took $((SECONDS - start)) s"
done

if ! command -v python3 >/dev/null 2>&1; then
    echo "SKIP: python3 is missing for the hang-up cases" >&2
    exit 77
fi

source "$E2E_HERE/robustness_screens.sh"
robustness_saved_table "$E2E_DIR/pbond.saved"

# Keys to reach a screen and a text that the last key's output holds (the
# raw output of curses, which skips what is already on the screen), and
# whether pbond.dat is read-only: the hang-up needs a pty of our own, so tmux
# cannot help here.
hangup_cases=(
    "menu||Treasury Bond Models"
    "editor|2|Enter Column to change"
    "editor-unsaved|2,d,9,\r|9"
    "editor-day-prompt|2,d,12|12"
    "results|2,\x1b,1|Model Results"
    "chart|3|Green is Positive"
    "manual|5|Users Manual"
    "calculator-prompt|6,1,1|1"
    "save-failed|2,d,9,\r,\x1b|not saved|read-only"
    "unsaved-question|2,\x1b, ,\x1b|Esc again leaves|read-only"
)

for case in "${hangup_cases[@]}"; do
    IFS='|' read -r name keys wait file <<<"$case"
    robustness_restore_table
    [[ $file == read-only ]] && chmod a-w "$E2E_WORK/pbond.dat"
    result=$(cd "$E2E_WORK" && python3 - "$E2E_BIN" "$keys" "$wait" <<'PYTHON'
import fcntl, os, select, struct, subprocess, sys, termios, time

binary, keys, wait = sys.argv[1], sys.argv[2], sys.argv[3].encode()
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
# A session of its own that never takes the pty as its controlling
# terminal: closing the master gives end of input and no SIGHUP.
child = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, env=env,
                         start_new_session=True, close_fds=True)
os.close(slave)
seen = b""

def read_until(text, limit):
    global seen
    end = time.time() + limit
    while time.time() < end:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                seen += os.read(master, 65536)
            except OSError:
                return False
        if text in seen:
            return True
    return False

def cpu_seconds():
    fields = open(f"/proc/{child.pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

if not read_until(b"Treasury Bond Models", 10):
    print("no title page"); sys.exit()
for key in filter(None, keys.split(",")):
    seen = b""
    os.write(master, key.encode().decode("unicode_escape").encode("latin-1"))
    time.sleep(0.2)
if not read_until(wait, 10):
    print("the screen never showed", wait); sys.exit()
# Idle for a second, the output drained: a poll loop would show here.
before = cpu_seconds()
read_until(b"\0never", 1.0)
idle = cpu_seconds() - before
os.close(master)
start = time.time()
try:
    status = child.wait(timeout=10)
except subprocess.TimeoutExpired:
    child.kill()
    print("still running 10 s after the hang-up"); sys.exit()
print(f"ended {status} after {time.time() - start:.2f} s, idle CPU {idle:.2f} s")
PYTHON
)
    echo "$name: $result"
    [[ "$result" == "ended 0 after "* ]] || e2e_fail "$name: $result"
    idle=${result##*idle CPU }
    idle=${idle% s}
    [[ "${idle%%.*}" == 0 && "${idle#*.}" < 10 ]] || e2e_fail "$name: busy while waiting for a key: $result"
    robustness_expect_table_whole "hang-up on $name"
done
echo "PASS"
