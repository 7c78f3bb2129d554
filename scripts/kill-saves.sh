#!/usr/bin/env bash
# Saves killed with SIGKILL at random moments: pbond table --load-csv saves
# one of two tables over the other, again and again, and each run is killed
# after a random few milliseconds. After every kill the table must be one of
# the two whole (198 bytes, the old or the new), and once a save has run to
# its end no temporary file may be left. Half the runs save straight to the
# file (a temporary renamed over it), half through a link (written in
# place).
#   scripts/kill-saves.sh [PBOND] [RUNS]     (defaults: build/pbond, 300)
# Prints how many runs were killed and how many ended by themselves, and
# exits 1 at the first table that is neither.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pbond=$(realpath "${1:-$top/build/pbond}")
runs=${2:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/pbond-kill-saves.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Two tables that differ in every field.
python3 - <<'PY'
import struct
for name, day, base in (("a.dat", 1, 1000), ("b.dat", 28, 7000)):
    values = [(base + k) * 100000 + 12345 for k in range(24)]
    with open(name, "wb") as f:
        f.write(struct.pack("<hhh", day, 5, 1994) + struct.pack("<24q", *values))
PY
"$pbond" table --csv --table a.dat >a.csv
"$pbond" table --csv --table b.dat >b.csv
# The tables as a save of their CSV writes them.
"$pbond" table --load-csv a.csv --table a.dat >/dev/null
"$pbond" table --load-csv b.csv --table b.dat >/dev/null
mkdir direct linked
cp a.dat direct/pbond.dat
cp a.dat linked/real.dat
ln -s real.dat linked/pbond.dat

whole()
{
    cmp -s "$1" a.dat || cmp -s "$1" b.dat
}

killed=0
finished=0
for ((i = 0; i < runs; i++)); do
    folder=direct
    ((i % 2 == 0)) || folder=linked
    csv=a.csv
    ((i / 2 % 2 == 0)) || csv=b.csv
    "$pbond" table --load-csv "$csv" --table "$folder/pbond.dat" >/dev/null 2>&1 &
    pid=$!
    sleep "0.00$((RANDOM % 6))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    if ((status == 137)); then
        killed=$((killed + 1))
    elif ((status == 0)); then
        finished=$((finished + 1))
    else
        echo "run $i: pbond ended with status $status" >&2
        exit 1
    fi
    if ! whole "$folder/pbond.dat"; then
        echo "run $i ($folder, status $status): pbond.dat is neither table: $(stat -L -c %s "$folder/pbond.dat") bytes" >&2
        exit 1
    fi
done
# A save that runs to its end takes the leftovers of the killed ones.
for folder in direct linked; do
    "$pbond" table --load-csv a.csv --table "$folder/pbond.dat" >/dev/null
    whole "$folder/pbond.dat" || { echo "$folder: the last save left no table" >&2; exit 1; }
    left=$(find "$folder" -name 'pbond.dat.*.tmp' | wc -l)
    ((left == 0)) || { echo "$folder: $left temporary files left after a whole save" >&2; exit 1; }
done
echo "$runs saves: $killed killed, $finished ended by themselves; every table whole"
