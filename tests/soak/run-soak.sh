#!/bin/bash
# Soak run: the tool against a simulated phone that comes and goes at seeded random times, with
# Read Phone, Write Phone, Write File and Read File clicked over and over by the test driver.
#
#   tests/soak/run-soak.sh [seconds] [build-dir]     (defaults: 600 s, <repo>/build)
#
# Checks, and prints the figures of: resident memory (VmRSS, sampled every 2 s) grows by less than
# 2 MB from the start of the window (after the first minute; after the first third for runs
# shorter than 2 minutes) to the end; the stop (the driver's close) completes within 2 s; the
# simulator's journal has no CONCURRENT, NESTED or AFTER-CLOSE line and no call after WComClose; every
# block file is 20 bytes and reads back without error; the exit code is 0. Exit code 1 when a
# check fails; the scratch folder is then kept and printed.
set -u

seconds=${1:-600}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
tool=$build/corvane-sensors-tool
if [ ! -x "$tool" ] || [ "$seconds" -lt 10 ]; then
    echo "usage: run-soak.sh [seconds >= 10] [build-dir with corvane-sensors-tool]" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-soak-XXXXXX")
# shellcheck source=../support/own_environment.sh
. "$root/tests/support/own_environment.sh"
use_own_environment "$work/session" || exit 2
printf '[Common]\nSensorsUpdateDelay=1\n' >"$work/corvanetool.ini"
cat >"$work/scenario.txt" <<EOF
flaky_seed=42
flaky_mean_up_ms=8000
flaky_mean_down_ms=1500
service_mode_ms_per_unit=5
eelite_image=$work/phone.img
EOF

# The driver's script: one action every 0.5 to 2 s until a second before the end, then a snapshot
# (its file's time marks the moment of the close) and the close.
generate_script() {
    local elapsed=0 step files=0 pick
    RANDOM=42
    while :; do
        step=$((500 + RANDOM % 1500))
        elapsed=$((elapsed + step))
        [ "$elapsed" -ge $(((seconds - 1) * 1000)) ] && break
        pick=$((RANDOM % 6))
        case $pick in
        0 | 1) echo "after $step click ReadButton" ;;
        2)
            echo "after $step set Edit$((1 + RANDOM % 10)) $(printf '%X' $((RANDOM % 65536)))"
            echo "after 0 click WriteButton"
            ;;
        3)
            files=$((files + 1))
            echo "dialog $work/block-$((files % 8)).blk"
            echo "after $step click WriteFileButton"
            ;;
        4)
            if [ "$files" -gt 0 ]; then
                echo "dialog $work/block-$(((RANDOM % files + 1) % 8)).blk"
            else
                echo "dialog cancel"
            fi
            echo "after $step click Button5"
            ;;
        5) echo "after $step snapshot $work/window.txt" ;;
        esac
    done
    echo "after 500 snapshot $work/closing.txt"
    echo "after 0 close"
}
generate_script >"$work/script.txt"

cd "$work" || exit 2
# The library named, not found through the run path (see the fault matrix); in sanitizer builds,
# leaks at exit inside system libraries are not the tool's.
env LD_LIBRARY_PATH="$build" LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp}" \
    QT_QPA_PLATFORM=offscreen \
    CORVANE_SIM_SCENARIO="$work/scenario.txt" CORVANE_SIM_JOURNAL="$work/journal.txt" \
    CORVANE_TEST_DRIVER="$work/script.txt" CORVANE_TEST_MESSAGES="$work/messages.txt" \
    "$tool" 2>"$work/stderr.txt" &
pid=$!
started=$(date +%s.%N)

# Samples "<seconds since start> <VmRSS kB>" every 2 s while the tool runs, beside the wait below,
# so that the tool's end is seen at once.
sample_memory() {
    local rss
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        [ -n "$rss" ] && echo "$(awk -v a="$(date +%s.%N)" -v b="$started" 'BEGIN {print a - b}') $rss"
        sleep 2
    done
}
sample_memory >"$work/rss.txt" &
sampler=$!
wait "$pid"
code=$?
ended=$(date +%s.%N)
kill "$sampler" 2>/dev/null
wait "$sampler" 2>/dev/null

failures=()
[ "$code" -eq 0 ] || failures+=("exit code $code")

window_start=60
[ "$seconds" -lt 120 ] && window_start=$((seconds / 3))
read -r samples rss_start rss_end < <(awk -v from="$window_start" '
    { n++ } $1 >= from && start == "" { start = $2 } { last = $2 }
    END { print n, (start == "" ? last : start), last }' "$work/rss.txt")
growth=$((rss_end - rss_start))
# AddressSanitizer holds freed memory in its quarantine, so resident memory grows by design there:
# the growth limit holds for a plain build only; the other checks hold for both.
if ldd "$tool" 2>/dev/null | grep -q 'libasan'; then
    echo "soak: sanitizer build, memory growth reported but not judged"
else
    [ "$growth" -lt 2048 ] || failures+=("resident memory grew by $growth kB")
fi

if [ -f "$work/closing.txt" ]; then
    stop=$(awk -v a="$ended" -v b="$(stat -c %.9Y "$work/closing.txt")" 'BEGIN {printf "%.2f", a - b}')
    awk -v s="$stop" 'BEGIN {exit !(s < 2)}' || failures+=("the stop took $stop s")
else
    stop="?"
    failures+=("the run did not reach its close")
fi

if grep -q -e ' CONCURRENT ' -e ' NESTED ' -e ' AFTER-CLOSE ' "$work/journal.txt"; then
    failures+=("journal: $(grep -m1 -e ' CONCURRENT ' -e ' NESTED ' -e ' AFTER-CLOSE ' "$work/journal.txt")")
fi
tail -n 1 "$work/journal.txt" | grep -q ' WComClose ' ||
    failures+=("journal: the last call is not WComClose: $(tail -n 1 "$work/journal.txt")")
if grep -q -e 'Error: Read file error' -e 'Error: Write file error' "$work/messages.txt" 2>/dev/null; then
    failures+=("a block file failed: $(grep -m1 'file error' "$work/messages.txt")")
fi
for file in "$work"/block-*.blk; do
    [ -e "$file" ] || continue
    [ "$(stat -c %s "$file")" -eq 20 ] || failures+=("$file is not 20 bytes")
done

connections=$(grep -c ' WGetFlashSerialNumber ' "$work/journal.txt")
messages=$( (cat "$work/messages.txt" 2>/dev/null || true) | wc -l)
echo "soak: ${seconds} s run, $samples memory samples, $connections connections, $messages message boxes"
echo "soak: VmRSS ${rss_start} kB at ${window_start} s, ${rss_end} kB at the end: growth ${growth} kB"
echo "soak: stop took ${stop} s, exit code $code"
if [ "${#failures[@]}" -gt 0 ]; then
    printf 'soak: FAIL: %s\n' "${failures[@]}"
    echo "soak: files kept in $work"
    exit 1
fi
echo "soak: pass"
rm -rf "$work"
exit 0
