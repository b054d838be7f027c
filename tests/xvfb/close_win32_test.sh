#!/usr/bin/env bash
# Closing the Windows tool's real window under Wine, on the private X display of the win32_display
# fixture (Xvfb with openbox, tests/win32/display.sh), against libraries that take long or never
# return, and at the end of the session. A probe program (close_probe.exe) in the same prefix is
# the system's other programs: it asks IsHungAppWindow, covers and uncovers the window, and sends
# the end of the session.
#
#   1. A close during a service-mode attempt of 9 s: for the whole wait IsHungAppWindow answers
#      false, and the window, covered and uncovered meanwhile, paints its closing status again;
#      the tool ends with exit code 0, the port closed last.
#   2. A close during an attempt that never returns: after 15 s the window says in red that the
#      library does not return and that the tool ends without closing the port (the picture is
#      kept); the tool ends with exit code 1, no library call after that attempt.
#   3. A library that runs the message loop inside its calls and whose block read at connection
#      never returns: the close arrives inside that call and waits for it; after 15 s the window
#      says so in red, from inside the library's loop, and the tool ends with exit code 1.
#   4. Log-off with the phone connected and the trace running: when WM_ENDSESSION returns to the
#      probe, the journal ends with the trace stopped and the port closed, and the run log is
#      closed; the tool ends with exit code 0.
#
#   close_win32_test.sh <tool.exe> <close_probe.exe> <display-state> <picture-folder>
#
# What Wine's IsHungAppWindow proves: that the window's thread retrieved messages within the last
# five seconds or was waiting for them; Windows' ghost window and its "Not Responding" title rest
# on the same test, but only Windows draws them.
#
# Exit code 0: passed; 1: failed.
set -uo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 <tool.exe> <close_probe.exe> <display-state> <picture-folder>" >&2
    exit 1
fi
tool="$(realpath "$1")"
probe="$(realpath "$2")"
state="$(realpath "$3")"
pictures="$(realpath -m "$4")"
title="Corvane Sensors Tool"
here="$(cd "$(dirname "$0")" && pwd)"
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
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    local file
    for file in "$work"/*/output.log "$work"/*/tool.err "$work"/*/journal.log "$work"/*/probe.out; do
        if [ -s "$file" ]; then
            echo "--- $file (last lines):" >&2
            tail -n 10 "$file" >&2
        fi
    done
    exit 1
}

for program in xwininfo import convert; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done
if ! { [ -s "$state/display" ] && [ -s "$state/wine" ]; }; then
    fail "no display in $state: the test needs the win32_display fixture (display.sh start)"
fi
[ -f "$(dirname "$tool")/Bfb95eg.dll" ] || fail "no simulator Bfb95eg.dll beside $tool"
# shellcheck source=x_session.sh
. "$here/x_session.sh"
find_xlib_python "to ask for the close"

DISPLAY="$(cat "$state/display")"
wine="$(cat "$state/wine")"
WINEDEBUG=-all
WINEPREFIX="$state/prefix"
export DISPLAY WINEDEBUG WINEPREFIX
windows_path() { echo "Z:${1//\//\\}"; }

# Starts the tool in a folder of its own, $1, with the settings $2 and the scenario $3.
start_tool() {
    local folder="$work/$1"
    mkdir -p "$folder"
    printf '%b' "$2" >"$folder/corvanetool.ini"
    printf '%b' "$3" >"$folder/scenario.txt"
    (
        cd "$folder" || exit 1
        CORVANE_SIM_SCENARIO="$(windows_path "$folder/scenario.txt")" \
            CORVANE_SIM_JOURNAL="$(windows_path "$folder/journal.log")" exec "$wine" "$tool"
    ) >"$folder/tool.err" 2>&1 &
    tool_pid=$!
    run="$folder"
    window_viewable() {
        info="$(xwininfo -name "$title" 2>/dev/null)" && grep -q 'Map State: IsViewable' <<<"$info"
    }
    wait_for 60 window_viewable || fail "$1: no viewable window named \"$title\""
    window_id="$(awk '/Window id:/ { print $4; exit }' <<<"$info")"
    x="$(awk -F': *' '/Absolute upper-left X/ { print $2 }' <<<"$info")"
    y="$(awk -F': *' '/Absolute upper-left Y/ { print $2 }' <<<"$info")"
}

journal_has() { grep -q "$1" "$run/journal.log" 2>/dev/null; }
close_through_wm() { "$python" "$here/send_close.py" --through-wm "$window_id" || fail "could not ask openbox to close"; }
snap() { import -window root "$pictures/$1.png" 2>/dev/null; }
status_area() { echo "$((x + 16)) $((y + 436)) 530 26"; }

# Waits at most $1 seconds for the tool's end; its exit code in `status`.
wait_tool_end() {
    tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }
    wait_for "$1" tool_ended
    [ $? -ne 1 ] || fail "the tool did not end within $1 s"
    wait "$tool_pid"
    status=$?
    tool_pid=""
}

# ---- 1. a long attempt: the window never counts as hung
start_tool long '[Common]\r\nSensorsUpdateDelay=1\r\nInitServiceModeDelay=90\r\n' \
    'present=0\nservice_mode_ms_per_unit=100\n'
# The first tick starts the worker one second after the window was made; its attempt takes 9 s.
sleep 1.8
close_through_wm
closing=$SECONDS
marker="$run/uncovered"
"$wine" "$probe" watch "$title" 14 "$(windows_path "$marker")" >"$run/probe.out" 2>&1 &
probe_pid=$!
uncovered() { [ -s "$marker" ]; }
wait_for 10 uncovered || fail "the probe never uncovered the window"
snap long-uncovered
# shellcheck disable=SC2046
magenta="$(convert "$pictures/long-uncovered.png" -crop "553x505+$x+$y" +repage -fill black \
    +opaque '#ff00ff' -fill white -opaque '#ff00ff' -format '%[fx:round(mean*w*h)]' info:)"
[ "$magenta" -eq 0 ] || fail "the window did not paint again after it was uncovered ($magenta pixels of the cover left, $pictures/long-uncovered.png)"
text="$("$python" "$here/contrast.py" "$pictures/long-uncovered.png" $(status_area) 7 2>&1)" ||
    fail "no closing status to read on the uncovered window: $text"
wait "$probe_pid"
probed="$(tr -d '\r' <"$run/probe.out")"
wait_tool_end 20
took=$((SECONDS - closing))
[ "$status" -eq 0 ] || fail "the close during a long attempt ended with exit code $status"
[[ "$(tail -n 1 "$run/journal.log")" =~ ^[0-9]+\ WComClose\  ]] || fail "the port was not closed last"
samples="$(sed -n 's/.*samples=\([0-9]*\).*/\1/p' <<<"$probed")"
hung="$(sed -n 's/.*hung=\([0-9]*\).*/\1/p' <<<"$probed")"
[ "${hung:-1}" -eq 0 ] && [ "${samples:-0}" -ge 50 ] ||
    fail "IsHungAppWindow during the close: $probed"
[ "$took" -ge 6 ] || fail "the close took $took s: it did not wait for the attempt"
echo "a close that waited $took s: IsHungAppWindow false in all $samples samples, repainted when uncovered, exit code 0"

# ---- 2. an attempt that never returns
start_tool hang '[Common]\r\nSensorsUpdateDelay=1\r\n' 'hang.WInitServiceMode=1\n'
wait_for 30 journal_has ' HANG WInitServiceMode ' || fail "the attempt was never entered"
close_through_wm
closing=$SECONDS
warning_shown() {
    # shellcheck disable=SC2046
    snap bound-ending-win32 &&
        "$python" "$here/red_text.py" "$pictures/bound-ending-win32.png" $(status_area) >/dev/null
}
wait_for $((bound + hold + 5)) warning_shown
case $? in
0) ;;
1) fail "no warning in red on the status line within $((bound + hold + 5)) s of the close" ;;
*) fail "the tool ended without showing the warning ($pictures/bound-ending-win32.png)" ;;
esac
seen=$((SECONDS - closing))
[ "$seen" -ge $((bound - 1)) ] || fail "the warning came after $seen s, before the bound of $bound s"
wait_tool_end $((hold + 3))
took=$((SECONDS - closing))
[ "$status" -eq 1 ] || fail "the tool ended with exit code $status, not 1"
[[ "$(tail -n 1 "$run/journal.log")" =~ ^[0-9]+\ HANG\ WInitServiceMode\  ]] ||
    fail "a library call came after the attempt that never returned"
[ "$(tail -n 1 "$run/output.log" | tr -d '\r')" = "HWId: 28, Simphone S2 Plus" ] ||
    fail "the run log does not end with the start-up lines"
echo "an attempt that never returns: the warning after $seen s ($pictures/bound-ending-win32.png), exit code 1 after $took s"

# ---- 3. a library that runs the message loop inside its calls hangs in the block read at
# connection: the close comes inside that call and waits; after the bound the window says why.
start_tool pumping '[Common]\r\nSensorsUpdateDelay=1\r\n' \
    'pump_messages_ms=200\nservice_mode_failures=0\nhang.WReadEeliteBlock=1\n'
wait_for 30 journal_has ' HANG WReadEeliteBlock ' || fail "the block read was never entered"
close_through_wm
closing=$SECONDS
warning_shown() {
    # shellcheck disable=SC2046
    snap bound-inside-call-win32 &&
        "$python" "$here/red_text.py" "$pictures/bound-inside-call-win32.png" $(status_area) \
            >/dev/null
}
wait_for $((bound + hold + 5)) warning_shown
case $? in
0) ;;
1) fail "no warning within $((bound + hold + 5)) s of a close held inside the library's call" ;;
*) fail "the tool ended without showing the warning ($pictures/bound-inside-call-win32.png)" ;;
esac
seen=$((SECONDS - closing))
[ "$seen" -ge $((bound - 1)) ] || fail "the warning came after $seen s, before the bound of $bound s"
wait_tool_end $((hold + 3))
[ "$status" -eq 1 ] || fail "the tool ended with exit code $status, not 1"
[[ "$(tail -n 1 "$run/journal.log")" =~ ^[0-9]+\ HANG\ WReadEeliteBlock\  ]] ||
    fail "a library call came after the block read that never returned"
echo "a close inside a call that pumps and never returns: the warning after $seen s, exit code 1"

# ---- 4. log-off with the phone connected and the trace running
start_tool session '[Common]\r\nSensorsUpdateDelay=1\r\n[Debug]\r\nDoTrace=Yes\r\n' \
    'service_mode_ms_per_unit=0\n'
wait_for 30 journal_has ' WGetSensorData ' || fail "the phone did not connect"
"$wine" "$probe" endsession "$title" "$(windows_path "$run/journal.log")" \
    "$(windows_path "$run/output.log")" >"$run/probe.out" 2>&1 || fail "the probe failed"
probed="$(tr -d '\r' <"$run/probe.out")"
wait_tool_end 10
[ "$status" -eq 0 ] || fail "the log-off ended the tool with exit code $status"
grep -q '^query=1$' <<<"$probed" || fail "the tool did not let the session end: $probed"
grep -Eq '^before=[0-9]+ WComSopDebugging ' <<<"$probed" &&
    grep -Eq '^last=[0-9]+ WComClose ' <<<"$probed" ||
    fail "when the log-off was answered, the trace and the port were not closed last: $probed"
grep -q '^runlog=closed$' <<<"$probed" || fail "when the log-off was answered, the run log was open"
echo "log-off: trace stopped, port closed and run log closed before WM_ENDSESSION returned"
echo "PASSED (pictures in $pictures)"
