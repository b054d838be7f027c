#!/usr/bin/env bash
# Checks that the plain-Win32 peer (corvane_peer_win32_window.exe) draws the same pixels as the
# Windows tool at first sight under Wine, so that the Windows start-up and memory comparison
# measures the same window.
#
#   bench/compare-win32-first-sight.sh [windows-build-dir] [picture-folder]
#
# windows-build-dir (default build-bench-mingw-i686) holds corvane-sensors-tool.exe, the simulated
# Bfb95eg.dll and bench/corvane_peer_win32_window.exe. Both run in the benchmark's own Wine prefix
# (windows-build-dir/bench/wine-prefix; created when missing) on a private Xvfb (1280x1024x24, no
# window manager), each alone: the tool with SensorsUpdateDelay=0, so it stays in its starting
# state. Once its window is viewable and has painted, the window's 553 x 505 client area is taken
# from the screen; ImageMagick's `compare -metric AE` counts the pixels that
# differ. The pictures (tool.png, peer.png, difference.png) stay in picture-folder (default: a new
# temporary folder, printed). Exit code 0 when no pixel differs, 1 otherwise, 77 when Xvfb, Wine,
# x11-utils or ImageMagick is missing.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$repo/build-bench-mingw-i686}")"
pictures="${2:-$(mktemp -d "${TMPDIR:-/tmp}/corvane-win32-first-sight-XXXXXX")}"
mkdir -p "$pictures"
pictures="$(realpath "$pictures")"
title="Corvane Sensors Tool"
for program in "$build/corvane-sensors-tool.exe" "$build/Bfb95eg.dll" \
        "$build/bench/corvane_peer_win32_window.exe"; do
    [ -f "$program" ] || { echo "compare-win32-first-sight.sh: no $program: build it first" >&2; exit 2; }
done
for command in Xvfb wine wineserver xwininfo import compare; do
    command -v "$command" >/dev/null || { echo "compare-win32-first-sight.sh: $command is missing" >&2; exit 77; }
done

scratch="$(mktemp -d)"
xvfb_pid=""
program_pid=""
export WINEPREFIX="$build/bench/wine-prefix" WINEDEBUG=-all
cleanup() {
    [ -z "$program_pid" ] || { kill -TERM "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; }
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$xvfb_pid" ] || { kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" \
    2>"$scratch/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.err" >&2; echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
unset CORVANE_SIM_SCENARIO CORVANE_SIM_JOURNAL CORVANE_TEST_DRIVER CORVANE_TEST_MESSAGES
# shellcheck source=../tests/support/own_environment.sh
. "$repo/tests/support/own_environment.sh"
use_own_environment "$scratch/session" || exit 2

# The prefix and its server, up before the first picture; Wine's background programs' output
# must not hold this script's streams open.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1

# shoot <picture> <program.exe>: runs the program in the scratch folder until its window has been
# viewable for a while, takes the client area from the screen, ends the program.
shoot() {
    local picture="$1"
    (cd "$scratch" && exec wine "$2") </dev/null >/dev/null 2>"$scratch/program.err" &
    program_pid=$!
    for _ in $(seq 400); do
        if xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            break
        fi
        kill -0 "$program_pid" 2>/dev/null || { cat "$scratch/program.err" >&2; exit 2; }
        sleep 0.05
    done
    sleep 1.5  # the first paint, and anything the controls do right after it
    # With no window manager, Wine's X window is the client area alone (the frame Wine keeps
    # around it, whose outer corner is at 206, 111, is not drawn on the X screen).
    local info x y
    info="$(xwininfo -name "$title")"
    x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
    y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
    grep -q '^ *Width: 553$' <<<"$info" && grep -q '^ *Height: 505$' <<<"$info" || {
        echo "compare-win32-first-sight.sh: $2 shows no 553 x 505 window" >&2
        exit 2
    }
    import -window root -crop "553x505+$x+$y" +repage "$picture"
    kill -TERM "$program_pid"
    wait "$program_pid" || true
    program_pid=""
    # The next program's window must not be mistaken for this one's.
    for _ in $(seq 100); do
        xwininfo -name "$title" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    echo "compare-win32-first-sight.sh: the window of $2 stayed after its end" >&2
    exit 2
}

printf '[Common]\nSensorsUpdateDelay=0\n' >"$scratch/corvanetool.ini"
shoot "$pictures/tool.png" "$build/corvane-sensors-tool.exe"
shoot "$pictures/peer.png" "$build/bench/corvane_peer_win32_window.exe"

differing="$(compare -metric AE "$pictures/tool.png" "$pictures/peer.png" \
    "$pictures/difference.png" 2>&1 >/dev/null || true)"
echo "first sight under Wine, tool against peer: $differing of $((553 * 505)) pixels differ (pictures in $pictures)"
[ "$differing" = "0" ]
