#!/usr/bin/env bash
# Closing the real window while the phone library does not return, on a private Xvfb with openbox:
# the simulated library's service-mode attempt never returns (hang.WInitServiceMode=1), and the
# window manager is asked to close the window (Alt+F4). Checked from outside the tool:
#
#   1. at once the status line says that the close waits for the phone library;
#   2. after the bound (15 s) it says in red that the library does not return and that the tool
#      ends without closing the port; the picture is kept;
#   3. the tool ends with exit code 1 within the bound and the three seconds the window shows
#      that, and no later than 2 s after; the journal ends with the attempt that never returned (no
#      further call, no WComClose); the run log holds the start-up lines, each ended, nothing else.
#
#   close_bound_test.sh <corvane-sensors-tool> <picture-folder>
#
# Keeps its pictures in <picture-folder> (bound-*.png). Exit code 0: passed; 1: failed.
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <corvane-sensors-tool> <picture-folder>" >&2
    exit 1
fi
tool="$(realpath "$1")"
pictures="$(realpath -m "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
title="Corvane Sensors Tool"
bound=15
hold=3
mkdir -p "$pictures"

work="$(mktemp -d)"
tool_pid=""
cleanup() {
    if [ -n "$tool_pid" ] && kill -0 "$tool_pid" 2>/dev/null; then
        kill -KILL "$tool_pid" 2>/dev/null
        wait "$tool_pid" 2>/dev/null
    fi
    stop_x_session
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    local file
    for file in "$work/output.log" "$work/tool.err" "$work/journal.log"; do
        if [ -s "$file" ]; then
            echo "--- $file (last lines):" >&2
            tail -n 10 "$file" >&2
        fi
    done
    exit 1
}

# shellcheck source=x_session.sh
. "$here/x_session.sh"
for program in Xvfb openbox xdotool xwininfo import convert; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done
find_xlib_python "to read the pictures"

export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share"
unset WAYLAND_DISPLAY CORVANE_TEST_DRIVER QT_QPA_PLATFORMTHEME GTK_THEME DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb
start_openbox

printf '[Common]\nSensorsUpdateDelay=1\n' >"$work/corvanetool.ini"
printf 'hang.WInitServiceMode=1\n' >"$work/scenario.txt"
(
    cd "$work" || exit 1
    CORVANE_SIM_SCENARIO="$work/scenario.txt" CORVANE_SIM_JOURNAL="$work/journal.log" \
        exec "$tool"
) 2>"$work/tool.err" &
tool_pid=$!

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
window_appears() { [ -n "$(window_named "$title")" ]; }
wait_for 30 window_appears || fail "the window did not show"
main_window="$(window_named "$title")"
hanging() { grep -q ' HANG WInitServiceMode ' "$work/journal.log" 2>/dev/null; }
wait_for 30 hanging || fail "the service-mode attempt was never entered"
read -r x y < <(xwininfo -id "$main_window" |
    awk -F': *' '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} END {print x, y}')
# The status line: ConnectLabel at 16,440 in the client area, one line of the heading font.
status_area=("$((x + 16))" "$((y + 436))" 530 26)
snap() { import -window root "$pictures/bound-$1.png" 2>/dev/null; }
status_line() {
    convert "$pictures/bound-$1.png" -crop "${status_area[2]}x${status_area[3]}+${status_area[0]}+${status_area[1]}" \
        +repage -format '%#' info:
}
snap before

xdotool windowactivate --sync "$main_window" key alt+F4
closing=$SECONDS
sleep 1
snap waiting
kill -0 "$tool_pid" 2>/dev/null || fail "the tool ended before the bound"
[ "$(status_line before)" != "$(status_line waiting)" ] ||
    fail "the status line did not change when the close began to wait"
echo "the close waits, and says so on the window"

# The warning is shown for the last three seconds of the tool's life.
warning_shown() {
    snap ending && "$python" "$here/red_text.py" "$pictures/bound-ending.png" "${status_area[@]}" \
        >/dev/null
}
wait_for $((bound + hold + 5)) warning_shown
case $? in
0) ;;
1) fail "no warning in red on the status line within $((bound + hold + 5)) s of the close" ;;
*) fail "the tool ended without showing the warning ($pictures/bound-ending.png)" ;;
esac
seen=$((SECONDS - closing))
[ "$seen" -ge $((bound - 1)) ] || fail "the warning came after $seen s, before the bound of $bound s"
echo "the warning shows $seen s after the close: $pictures/bound-ending.png"

tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }
wait_for $((hold + 2)) tool_ended
[ $? -ne 1 ] || fail "the tool did not end within $((hold + 2)) s of the warning"
wait "$tool_pid"
status=$?
tool_pid=""
took=$((SECONDS - closing))
[ "$status" -eq 1 ] || fail "the tool ended with exit code $status, not 1"
[ "$took" -le $((bound + hold + 2)) ] || fail "the tool ended $took s after the close"
echo "ended with exit code 1, $took s after the close"

[[ "$(tail -n 1 "$work/journal.log")" =~ ^[0-9]+\ HANG\ WInitServiceMode\  ]] ||
    fail "a library call came after the attempt that never returned: $(tail -n 1 "$work/journal.log")"
[ "$(tail -n 1 "$work/output.log")" = "HWId: 28, Simphone S2 Plus" ] ||
    fail "the run log does not end with the start-up lines"
[ "$(tail -c 1 "$work/output.log" | od -An -c | tr -d ' ')" = '\n' ] || fail "the run log's last line is cut"
grep -q 'has not returned' "$work/tool.err" || fail "standard error does not say why the tool ended"
echo "PASSED (pictures in $pictures)"
