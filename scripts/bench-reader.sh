#!/usr/bin/env bash
# The report reader against grep -F -m1 on a 100 MB report file: filler lines
# of report text, then the report's own lines at the very end, so both read
# the whole file. Release build in build-bench/.
#   scripts/bench-reader.sh [RUNS]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-bench"
runs=${1:-11}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPBOND_TESTS=OFF >/dev/null
cmake --build "$build" --target pbond_readbench >/dev/null
file=$(mktemp "${TMPDIR:-/tmp}/pbond-reader.XXXXXX")
trap 'rm -f "$file"' EXIT
python3 - "$file" "$top/examples/holt1.txt" <<'PY'
import sys
filler = b"  Closing prices and yields of the week, as the desk reported them    \r\n"
with open(sys.argv[1], "wb") as out:
    block = filler * 1024
    for _ in range((100 << 20) // len(block)):
        out.write(block)
    out.write(open(sys.argv[2], "rb").read())
PY
echo "$(stat -c %s "$file") bytes; the keyword \"30 Year\" on the last lines"
cat "$file" >/dev/null # in the page cache for both
"$build/bench/pbond_readbench" "$file" "30 Year" "$runs"
