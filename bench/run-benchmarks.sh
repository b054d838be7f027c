#!/usr/bin/env bash
# Measures the tool's performance on this machine and writes docs/performance.md.
#
#   bench/run-benchmarks.sh [--quick] [--build-dir DIR] [--output FILE] [--idle-seconds N]
#                           [--no-build] [--windows-build-dir WDIR] [--windows-only]
#
# Builds the tool, the simulator and the benchmark programs in DIR (default: build-bench at the top
# of the repository, Release), then runs every measurement (start-up and memory against the floor,
# a bare window and the plain-Qt peer, the in-process benchmarks, idle CPU while connected, the
# settings lookup) and writes the report to FILE (default: docs/performance.md). --quick makes
# every run short: a smoke test of the whole chain whose figures are not a measurement.
# --idle-seconds sets how long idle CPU is measured at each tick period (default 60, 6 with
# --quick). Needs Xvfb, ImageMagick and python3.
# The Windows build: the i686 tool, a bare Win32 window and the plain-Win32 peer are built with
# mingw-w64 in WDIR (default: build-bench-mingw-i686, the mingw-i686 preset) and measured under
# Wine, in a Wine prefix of their own in WDIR; skipped, with a line saying so, when mingw-w64 or
# Wine is missing.
# --windows-only builds and measures only that (and the X probe in DIR) and replaces the Windows
# section of an existing FILE, leaving every other figure as it is.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$repo/build-bench"
windows_build_dir="$repo/build-bench-mingw-i686"
output="$repo/docs/performance.md"
build=1
windows_only=0
measure_args=()

while (($#)); do
    case "$1" in
        --quick) measure_args+=(--quick) ;;
        --build-dir) build_dir="$(realpath -m "$2")"; shift ;;
        --output) output="$(realpath -m "$2")"; shift ;;
        --idle-seconds) measure_args+=(--idle-seconds "$2"); shift ;;
        --no-build) build=0 ;;
        --windows-build-dir) windows_build_dir="$(realpath -m "$2")"; shift ;;
        --windows-only) windows_only=1 ;;
        -h|--help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run-benchmarks.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

for program in Xvfb python3 cmake import compare; do
    command -v "$program" >/dev/null || { echo "run-benchmarks.sh: $program is missing" >&2; exit 1; }
done

if ((build)); then
    cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCHMARKS=ON \
        >/dev/null || { echo "run-benchmarks.sh: configuring $build_dir failed" >&2; exit 1; }
    if ((windows_only)); then
        cmake --build "$build_dir" -j"$(nproc)" --target corvane_map_probe
    else
        cmake --build "$build_dir" -j"$(nproc)" --target corvane-sensors-tool corvane_simulator \
            corvane_bench corvane_bare_window corvane_peer_window corvane_xlib_window \
            corvane_map_probe
    fi
fi

# The Windows build under Wine, where mingw-w64 and Wine are there.
windows_args=()
windows_missing=""
for program in i686-w64-mingw32-g++-posix i686-w64-mingw32-objdump wine wineserver xwininfo; do
    command -v "$program" >/dev/null || windows_missing="${windows_missing:+$windows_missing, }$program"
done
if [ -n "$windows_missing" ]; then
    echo "run-benchmarks.sh: skipping the Windows build under Wine: $windows_missing missing" >&2
    ((windows_only)) && exit 1
    windows_args=(--windows-skipped "$windows_missing missing")
else
    if ((build)); then
        (cd "$repo" && cmake --preset mingw-i686 -B "$windows_build_dir" -DCORVANE_BUILD_TESTS=OFF \
            -DCORVANE_BUILD_BENCHMARKS=ON >/dev/null) ||
            { echo "run-benchmarks.sh: configuring $windows_build_dir failed" >&2; exit 1; }
        cmake --build "$windows_build_dir" -j"$(nproc)" --target corvane-sensors-tool \
            corvane_simulator corvane_bare_win32_window corvane_peer_win32_window
    fi
    windows_args=(--windows-build-dir "$windows_build_dir")
fi
((windows_only)) && windows_args+=(--windows-only)

mkdir -p "$(dirname "$output")"
exec python3 -B "$repo/bench/run_benchmarks.py" --build-dir "$build_dir" --output "$output" \
    "${windows_args[@]}" "${measure_args[@]}"
