#!/usr/bin/env bash
# The fault matrix under load: in each round two matrix runs at once against one build, while a
# -j2 build of the tool runs beside them in a scratch folder, started again whenever it ends.
# A row that passes only on a quiet machine fails here.
#
#   tests/matrix/run-under-load.sh <build-dir> [rounds]    (default 30 rounds)
#
# Prints one line per round (the exit codes of the two runs, their passing rows, the load average
# and the round's length) and keeps each run's output in a scratch folder, which it names at the
# end. Exit code 0 when every round passed, 1 otherwise. The matrix sets the sanitizer options
# itself.
set -u
if [ "$#" -lt 1 ]; then
    echo "usage: run-under-load.sh <build-dir> [rounds]" >&2
    exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(realpath "$1")"
rounds="${2:-30}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvane-matrix-load.XXXXXX")"

# The load: the tool built again and again, from nothing, with two jobs.
(
    while [ ! -e "$scratch/stop" ]; do
        rm -rf "$scratch/load-build"
        cmake -S "$repo" -B "$scratch/load-build" -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1
        cmake --build "$scratch/load-build" -j2 >/dev/null 2>&1
    done
) &
load_pid=$!
stop_load() {
    touch "$scratch/stop"
    pkill -P "$load_pid" 2>/dev/null
    kill "$load_pid" 2>/dev/null
    wait "$load_pid" 2>/dev/null
    rm -rf "$scratch/load-build"
}
trap stop_load EXIT

failed=0
for round in $(seq 1 "$rounds"); do
    start=$(date +%s)
    python3 "$here/fault_matrix.py" "$build" >"$scratch/round-$round-a.txt" 2>&1 &
    first=$!
    python3 "$here/fault_matrix.py" "$build" >"$scratch/round-$round-b.txt" 2>&1 &
    second=$!
    wait "$first"; first_code=$?
    wait "$second"; second_code=$?
    passing_a=$(grep -c '  pass  ' "$scratch/round-$round-a.txt")
    passing_b=$(grep -c '  pass  ' "$scratch/round-$round-b.txt")
    echo "round $round: exit $first_code/$second_code, rows passed $passing_a/$passing_b," \
        "load $(cut -d' ' -f1 /proc/loadavg), $(($(date +%s) - start)) s"
    if [ "$first_code" -ne 0 ] || [ "$second_code" -ne 0 ]; then
        failed=$((failed + 1))
    fi
done
echo "$((rounds - failed)) of $rounds rounds passed; the runs' output is in $scratch"
[ "$failed" -eq 0 ]
