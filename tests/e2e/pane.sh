#!/bin/sh
# Runs inside the tmux pane: records the terminal modes, runs pbond (its pid
# and exit status go to files the test reads), records the modes again and
# then reads one typed line, to show the terminal still works as a terminal.
# Usage: pane.sh <test directory> <directory to run in> <pbond binary> [pbond arguments...]
dir=$1
run_in=$2
shift 2
ulimit -c 0 2>/dev/null || true  # no core files from the fatal-signal runs
# Ctrl-C reaches the whole process group: this shell must outlive it to
# report the status (a caught signal is default again in pbond).
trap : INT
cd "$run_in" || exit 1
stty -a >"$dir/stty.before"
sh -c 'echo $$ >"$0/pid"; exec "$@"' "$dir" "$@"
echo "$?" >"$dir/status.tmp" && mv "$dir/status.tmp" "$dir/status"
stty -a >"$dir/stty.after"
echo "pbond ended; type a line:"
IFS= read -r line && printf '%s\n' "$line" >"$dir/typed"
exec sleep 3600
