#!/usr/bin/env bash
# A key's press that arrives after its button was disabled, on the real window (private Xvfb with
# openbox, keys through xdotool): Enter on a focused button presses it about 100 ms later, from
# the toolkit's timer. Here Enter on Write Phone comes while a tick reads the sensors (the library
# takes 950 ms), so that it is handled just before the next tick, whose ping goes unanswered: that
# tick declares the link lost and disables Write Phone, and only then does the press come. It
# must do nothing: no block call after the unanswered ping, no failure box, no run-log line; the
# tool goes on and closes with exit code 0.
#
#   late_press_test.sh <corvane-sensors-tool> <picture-folder>
#
# Keeps its pictures in <picture-folder> (late-*.png). Exit code 0: passed; 1: failed.
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <corvane-sensors-tool> <picture-folder>" >&2
    exit 1
fi
tool="$(realpath "$1")"
pictures="$(realpath -m "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
title="Corvane Sensors Tool"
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
            tail -n 12 "$file" >&2
        fi
    done
    exit 1
}

# shellcheck source=x_session.sh
. "$here/x_session.sh"
for program in Xvfb openbox xdotool xwininfo import; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done

export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share"
unset WAYLAND_DISPLAY CORVANE_TEST_DRIVER QT_QPA_PLATFORMTHEME GTK_THEME DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb
start_openbox

# The connecting ping and two ticks' pings are answered, the third tick's is not.
printf '[Common]\nSensorsUpdateDelay=1\n' >"$work/corvanetool.ini"
# Service-mode attempts of 1 s: the worker that the lost link starts next tries at a calm pace.
printf 'service_mode_failures=0\nservice_mode_ms_per_unit=100\npings_after_connect=2\nlatency.WGetSensorData=950\n' \
    >"$work/scenario.txt"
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
answered_pings() { grep -c ' WPingMobile [0-9]* -> 1$' "$work/journal.log" 2>/dev/null; }
connected() { [ "$(answered_pings)" -ge 1 ] && grep -q ' WReadEeliteBlock ' "$work/journal.log"; }
wait_for 20 connected || fail "the simulated phone did not connect"

# Tab from Read File to Write Phone (Read File, Write File, Read Phone, Write Phone).
xdotool windowactivate --sync "$main_window"
xdotool key --delay 60 Tab Tab Tab
second_tick_reads() { [ "$(answered_pings)" -ge 3 ]; }
wait_for 10 second_tick_reads || fail "the second tick did not come"
# The second tick now reads the sensors for 950 ms; the key waits for it.
xdotool key Return
import -window root "$pictures/late-pressed.png" 2>/dev/null
lost() { grep -q ' WPingMobile [0-9]* -> 0$' "$work/journal.log" 2>/dev/null; }
wait_for 5 lost || fail "the third tick's ping did not come"
sleep 1.5
import -window root "$pictures/late-after.png" 2>/dev/null
kill -0 "$tool_pid" 2>/dev/null || fail "the tool ended"

after_loss="$(sed -n '/ WPingMobile [0-9]* -> 0$/,$p' "$work/journal.log")"
if grep -Eq ' (WGiveEeliteBlockVersionAndSize|WReadEeliteBlock|WDeleteEeliteDataBlock|WWriteEeliteBlock) ' \
    <<<"$after_loss"; then
    fail "the late press of Write Phone reached the phone after the link was lost: $after_loss"
fi
boxes="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vc "^$main_window\$")"
[ "$boxes" -eq 0 ] || fail "a box came up ($pictures/late-after.png)"
[ "$(tail -n 1 "$work/output.log")" = "HWId: 28, Simphone S2 Plus" ] ||
    fail "the run log has a line after the start-up lines: $(tail -n 1 "$work/output.log")"
echo "Enter on Write Phone, pressed as the link was lost: nothing reached the phone"

xdotool windowactivate --sync "$main_window" key alt+F4
tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }
wait_for 15 tool_ended
[ $? -ne 1 ] || fail "the tool did not end after the close"
wait "$tool_pid"
status=$?
tool_pid=""
[ "$status" -eq 0 ] || fail "the tool ended with exit code $status"
echo "PASSED (pictures in $pictures)"
