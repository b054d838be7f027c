#!/usr/bin/env bash
# The Windows tool's real window under Wine, on the private X display of the win32_display
# fixture (Xvfb with openbox as window manager, tests/win32/display.sh): at the system DPI asked
# for, it maps with its title, its outer window at 206,111 and a 553x505 client area (both
# scaled by DPI/96), can be neither resized nor maximised, paints with readable texts in fonts of
# the scaled size, and ends with exit code 0 after closing the port last when the window manager
# is asked to close it. The settings stop the timer (SensorsUpdateDelay=0), so no connection is
# ever tried; the simulator beside the executable stands in for the service library.
#
#   real_window_win32_test.sh <tool.exe> <window_probe.exe> <display-state> <first-sight.png> 96
#   real_window_win32_test.sh <tool.exe> <window_probe.exe> <display-state> <first-sight.png> \
#                             <dpi> <prefix> <first sight at 96 DPI>
#
# At 96 DPI the run uses the fixture's own Wine prefix and server. At another DPI it uses a prefix
# of its own, made once (about 15 s) with that LogPixels, whose server it starts on the fixture's
# display and ends again; its texts are then compared with those of the 96 DPI picture.
#
# What each side can show: X sees the client area only (Wine draws no frame of its own when a
# window manager decorates), its place and size, the size hints and the window manager's view of
# the allowed actions. The outer window's place is Windows' own: a probe in the same prefix reads
# it (GetWindowRect), and the client origin it reads must be where X has the client area.
#
# Exit code 0: passed; 1: failed.
set -uo pipefail

if [ $# -ne 5 ] && [ $# -ne 7 ]; then
    echo "usage: $0 <tool.exe> <window_probe.exe> <display-state> <first-sight.png> <dpi>" \
         "[<prefix> <first sight at 96 DPI>]" >&2
    exit 1
fi
tool="$(realpath "$1")"
probe="$(realpath "$2")"
state="$(realpath "$3")"
first_sight="$(realpath -m "$4")"
dpi="$5"
own_prefix="${6:+$(realpath -m "$6")}"
reference="${7:+$(realpath -m "$7")}"
title="Corvane Sensors Tool"
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d)"
journal="$work/journal.log"
tool_pid=""
started_server=""
cleanup() {
    if [ -n "$tool_pid" ] && kill -0 "$tool_pid" 2>/dev/null; then
        kill -KILL "$tool_pid" 2>/dev/null
        wait "$tool_pid" 2>/dev/null
    fi
    # The prefix of this run's own must not stay bound to this display.
    if [ -n "$started_server" ]; then
        wineserver -k </dev/null >/dev/null 2>&1
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    local file
    for file in output.log tool.err journal.log; do
        if [ -s "$work/$file" ]; then
            echo "--- $file (last lines):" >&2
            tail -n 20 "$work/$file" >&2
        fi
    done
    exit 1
}

for program in xwininfo xprop import convert; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done
if ! { [ -s "$state/display" ] && [ -s "$state/wine" ]; }; then
    fail "no display in $state: the test needs the win32_display fixture (display.sh start)"
fi
[ -f "$(dirname "$tool")/Bfb95eg.dll" ] || fail "no simulator Bfb95eg.dll beside $tool"
# wait_for, polling with the tool's end as a way out; find_xlib_python.
# shellcheck source=x_session.sh
. "$here/x_session.sh"
find_xlib_python "to ask for the close"

DISPLAY="$(cat "$state/display")"
wine="$(cat "$state/wine")"
WINEDEBUG=-all
export DISPLAY WINEDEBUG
# The Wine processes find the prefix's server where the display's do: Debian's Wine looks under
# TMPDIR (tests/win32/display.sh). Their home and XDG folders are the test's own.
unset TMPDIR
use_own_environment "$work/session" || fail "cannot make the test's home and XDG folders"
server_answers() { python3 "$here/../../cmake/wine/wine_server.py" answers "$WINEPREFIX"; }
scale() { echo $((($1 * dpi + 48) / 96)); }  # MulDiv(length, dpi, 96) for positive lengths

# Starts a program detached from our output (and so from CTest's pipe) and from the terminal.
detached() { setsid --wait "$@" </dev/null >/dev/null 2>&1; }

if [ "$dpi" = 96 ]; then
    export WINEPREFIX="$state/prefix"
    server_answers || fail "the display's Wine server does not answer (display.sh start)"
else
    [ -n "$own_prefix" ] && [ -n "$reference" ] || fail "a DPI of $dpi needs a prefix of its own"
    [ -s "$reference" ] || fail "no picture at 96 DPI ($reference) to compare the texts with"
    export WINEPREFIX="$own_prefix"
    # A server of this prefix left by an earlier run would still show on that run's display.
    wineserver -k </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/.ready-$dpi" ]; then
        rm -rf "$WINEPREFIX"
        made=$SECONDS
        WINEDLLOVERRIDES="mscoree=;mshtml=" detached "$wine" wineboot --init
        # The server that wineboot started ends with it; the next program must not meet it on
        # its way out.
        detached wineserver -w
        detached "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d "$dpi" /f
        detached wineserver -w
        grep -qi "\"LogPixels\"=dword:$(printf '%08x' "$dpi")" "$WINEPREFIX/user.reg" ||
            fail "$wine did not make the prefix $WINEPREFIX with LogPixels $dpi"
        touch "$WINEPREFIX/.ready-$dpi"
        echo "made the Wine prefix $WINEPREFIX at $dpi DPI in $((SECONDS - made)) s"
    fi
    detached wineserver -p || fail "the Wine server of $WINEPREFIX did not start"
    started_server=1
    detached "$wine" wineboot
    server_answers || fail "the Wine server of $WINEPREFIX does not answer"
fi

printf '[Common]\r\nSensorsUpdateDelay=0\r\n' >"$work/corvanetool.ini"
# The simulator opens its journal through Wine's drive Z:, the root of the Unix file system.
export CORVANE_SIM_JOURNAL="Z:${journal//\//\\}"
unset CORVANE_SIM_SCENARIO

window_viewable() {
    info="$(xwininfo -name "$title" 2>/dev/null)" && grep -q 'Map State: IsViewable' <<<"$info"
}
started=$SECONDS
(cd "$work" && exec "$wine" "$tool") >"$work/tool.err" 2>&1 &
tool_pid=$!
wait_for 60 window_viewable
case $? in
0) ;;
1) fail "no viewable window named \"$title\" within 60 s" ;;
*)
    wait "$tool_pid"
    status=$?
    tool_pid=""
    fail "the tool ended with exit code $status before its window showed"
    ;;
esac
echo "window mapped $((SECONDS - started)) s after the start"

# Wine that ran nothing ends with exit code 0 too: the run must have started the library.
grep -q ' WComOpen ' "$journal" 2>/dev/null || fail "the journal shows no start-up: did Wine run it?"
grep -q '^Using ComPort' "$work/output.log" 2>/dev/null || fail "the run log shows no start-up"

client_width="$(scale 553)"
client_height="$(scale 505)"
value() { awk -F': *' -v key="$1" '$1 ~ "^ *" key "$" { print $2; exit }' <<<"$info"; }
window_id="$(awk '/Window id:/ { print $4; exit }' <<<"$info")"
x_origin="$(value 'Absolute upper-left X'),$(value 'Absolute upper-left Y')"
size="$(value 'Width')x$(value 'Height')"
hints="$(xprop -id "$window_id" WM_NORMAL_HINTS)"
hint() { sed -n "s/.*program specified $1: \([0-9]*\)[ ,by]*\([0-9]*\).*/\1$2\2/p" <<<"$hints"; }
wm_name="$(xprop -id "$window_id" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')"
# Motif functions (with flag bit 0; their bit 0 inverts the rest): bit 1 resize, bit 4 maximise.
read -r mwm_flags mwm_functions _ <<<"$(xprop -id "$window_id" _MOTIF_WM_HINTS |
    sed -n 's/^[^=]*= //; s/,/ /gp')"
offered() {  # Motif function bit
    if (((${mwm_flags:-0} & 1) &&
        (((${mwm_functions:-0} & 1) != 0) == ((${mwm_functions:-0} & $1) != 0)))); then
        echo "not offered"
    else
        echo "offered"
    fi
}
# The window manager's own conclusion from all hints.
allowed="$(xprop -id "$window_id" _NET_WM_ALLOWED_ACTIONS)"
wm_resize="not allowed"
grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE)' <<<"$allowed" && wm_resize="allowed"
grep -q '_NET_WM_ACTION_CLOSE' <<<"$allowed" || fail "openbox does not manage the window: $allowed"

probed="$("$wine" "$probe" "$title" 2>&1 | tr -d '\r')" || fail "the probe failed: $probed"
probe_value() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$probed"; }

errors=()
check() {  # what, actual, expected
    [ "$2" = "$3" ] || errors+=("$1 is '$2', expected '$3'")
}
check "system DPI seen by the program" "$(probe_value dpi)" "$dpi"
check "outer window's place (Windows)" "$(probe_value outer)" "$(scale 206),$(scale 111)"
check "client size (Windows)" "$(probe_value client)" "${client_width}x$client_height"
check "client size (X)" "$size" "${client_width}x$client_height"
check "client origin (X against Windows)" "$x_origin" "$(probe_value origin)"
check "place asked of the window manager" "$(hint location ,)" "$x_origin"
check "minimum size hint" "$(hint 'minimum size' x)" "${client_width}x$client_height"
check "maximum size hint" "$(hint 'maximum size' x)" "${client_width}x$client_height"
check "title" "$wm_name" "$title"
check "resizing (Motif hints)" "$(offered 2)" "not offered"
check "maximising (Motif hints)" "$(offered 16)" "not offered"
check "resizing or maximising (openbox)" "$wm_resize" "not allowed"
if [ ${#errors[@]} -ne 0 ]; then
    printf '%s\n' "${errors[@]}" >&2
    printf '%s\n%s\n%s\n' "$info" "$hints" "$probed" >&2
    fail "the window is not as designed at $dpi DPI"
fi
echo "client ${size} at ${x_origin} on X, outer window at $(probe_value outer) for Windows"

# The picture is the test's artifact; a window that never painted is all one colour.
take_first_sight() {
    import -window root -crop "${size}+${x_origin/,/+}" +repage "$first_sight" 2>/dev/null &&
        [ "$(convert "$first_sight" -format '%k' info:)" -gt 16 ]
}
wait_for 15 take_first_sight || fail "the window did not paint within 15 s ($first_sight)"
echo "first sight: $first_sight"

# The face is the desktop's button face as long as black stays readable on it; Wine's is in the
# prefix's registry. Fields are white.
face="$(awk '/^\[Control Panel\\\\Colors\]/ { inside = 1; next } /^\[/ { inside = 0 }
             inside && /^"ButtonFace"=/ { gsub(/"/, ""); split($0, f, "="); print f[2]; exit }' \
             "$WINEPREFIX/user.reg" | tr ' ' ',')"
[ -n "$face" ] || fail "no ButtonFace colour in $WINEPREFIX/user.reg"
region() { echo "$(scale "$1") $(scale "$2") $(scale "$3") $(scale "$4")"; }
# The MobileInformation heading, the FlashSerialNumber: caption, the "--" beside it and the 0
# in the first field of the block, each on its background (96 DPI places, scaled).
# shellcheck disable=SC2046
"$python" "$here/contrast.py" "$first_sight" $(region 14 22 145 20) 7 "$face" &&
    "$python" "$here/contrast.py" "$first_sight" $(region 14 46 120 18) 7 "$face" &&
    "$python" "$here/contrast.py" "$first_sight" $(region 134 52 14 8) 4.5 "$face" &&
    "$python" "$here/contrast.py" "$first_sight" $(region 60 259 20 14) 7 255,255,255 ||
    fail "the window's texts are not readable at $dpi DPI ($first_sight)"
if [ -n "$reference" ]; then
    # shellcheck disable=SC2046
    "$python" "$here/glyph_scale.py" "$reference" 14 22 145 20 "$first_sight" \
        $(region 14 22 145 20) "$(awk -v d="$dpi" 'BEGIN { print d / 96 }')" &&
        "$python" "$here/glyph_scale.py" "$reference" 14 46 120 18 "$first_sight" \
            $(region 14 46 120 18) "$(awk -v d="$dpi" 'BEGIN { print d / 96 }')" ||
        fail "the texts are not drawn at $dpi DPI ($first_sight against $reference)"
fi

# As openbox's close box does: openbox sends the window WM_DELETE_WINDOW.
"$python" "$here/send_close.py" --through-wm "$window_id" || fail "could not ask openbox to close"
closing=$SECONDS
tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }
wait_for 30 tool_ended
[ $? -ne 1 ] || fail "the tool did not end within 30 s of the close request"
wait "$tool_pid"
status=$?
tool_pid=""
[ "$status" -eq 0 ] || fail "the tool ended with exit code $status after the close request"
echo "ended with exit code 0 $((SECONDS - closing)) s after the close request"

last_line="$(tail -n 1 "$journal" | tr -d '\r')"
[[ "$last_line" =~ ^[0-9]+\ WComClose\  ]] || fail "the journal's last line is '$last_line', not WComClose"
if grep -q ' WInitServiceMode ' "$journal"; then
    fail "a connection was tried although SensorsUpdateDelay=0 stops the timer"
fi
echo "PASSED"
