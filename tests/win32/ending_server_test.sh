#!/usr/bin/env bash
# A test program started while its prefix's Wine server is on its way out runs on a server that
# the runner started, persistent, not on one that Wine starts by itself for that program alone.
#
#   ending_server_test.sh <run-under-wine.sh> <wine> <prefix> <program.exe>
#
# A server whose persistence has run out closes its socket, keeps its lock and exits a few seconds
# later. The test stops the prefix's server and stands in for such a one: it holds the server's
# lock and its socket, takes no client, and goes away after 2 s. The runner must wait for it and
# start its own server (its command line ends with -p60); the program must run and leave its
# proof. It stops the prefix's shared server, so it runs alone (RUN_SERIAL).
#
# Exit code 0: passed; 1: failed.
set -uo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 <run-under-wine.sh> <wine> <prefix> <program.exe>" >&2
    exit 1
fi
runner=$1
wine=$2
prefix=$3
program=$4
here="$(cd "$(dirname "$0")" && pwd)"
helper="$here/../../cmake/wine/wine_server.py"
unset TMPDIR
export WINEPREFIX="$prefix" WINEDEBUG=-all

work="$(mktemp -d)"
stand_in=""
cleanup() {
    if [ -n "$stand_in" ]; then
        kill "$stand_in" 2>/dev/null
        wait "$stand_in" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    [ -s "$work/run.out" ] && tail -n 5 "$work/run.out" >&2
    exit 1
}

"$runner" "$wine" "$prefix" --prepare || fail "the runner cannot prepare $prefix"
wineserver -k </dev/null >/dev/null 2>&1
timeout 30 wineserver -w </dev/null >/dev/null 2>&1
! python3 "$helper" owner "$prefix" >/dev/null || fail "the prefix's server did not stop"

python3 - "$helper" "$prefix" "$work/ready" <<'EOF' &
import fcntl, os, socket, sys, time
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import wine_server
folder = wine_server.server_folder(sys.argv[2])
os.makedirs(folder, mode=0o700, exist_ok=True)
lock = open(os.path.join(folder, "lock"), "w")
fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0)
path = os.path.join(folder, "socket")
if os.path.exists(path):
    os.unlink(path)
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(path)  # bound, never listening: connections are refused, as by an ending server
open(sys.argv[3], "w").close()
time.sleep(2)
os.unlink(path)  # as a server removes its socket when it exits
EOF
stand_in=$!
for _ in $(seq 100); do
    [ -e "$work/ready" ] && break
    sleep 0.05
done
[ -e "$work/ready" ] || fail "the stand-in for an ending server did not start"

"$runner" "$wine" "$prefix" "$program" --gtest_list_tests >"$work/run.out" 2>&1 ||
    fail "the program did not run while the server was ending"
wait "$stand_in"
stand_in=""
owner="$(python3 "$helper" owner "$prefix")" || fail "no server holds the prefix after the run"
command="$(tr '\0' ' ' <"/proc/$owner/cmdline")"
[[ "$command" == *"-p60 "* ]] ||
    fail "the prefix is served by a server that the runner did not start: $command"
python3 "$helper" answers "$prefix" || fail "the prefix's server does not answer"
echo "PASSED: the program ran on the runner's server ($command)"
