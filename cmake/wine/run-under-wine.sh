#!/usr/bin/env bash
# run-under-wine.sh <wine> <prefix> <program.exe> [arguments...]
# run-under-wine.sh <wine> <prefix> --prepare
# run-under-wine.sh --attach <wine> <prefix> <program.exe> [arguments...]
#
# Runs a Windows test program under Wine for CTest (CMAKE_CROSSCOMPILING_EMULATOR) and fails
# unless the program proves that it really ran. Wine can end with exit code 0 without having
# started anything (Debian's wine without wine32, for a 32-bit program; or a program whose server
# went away just after accepting it, which dies at once, silently, with exit code 0): a test that
# "passed" that way would hide that nothing was tested.
#
# - The prefix <prefix> (a folder of the build) is created on first use, under a lock, so that
#   parallel tests share one prefix and wait for its creation (about 20 s and 1.3 GB, once).
# - The prefix's server is one this runner started, persistent for 60 s after its last program,
#   with Wine's background programs (wineboot) started detached from our output: started by the
#   first test program, they would inherit CTest's output pipe, and CTest would wait for them after
#   the test. A server that holds the prefix's lock is not always one that will serve the next
#   program: one whose 60 s have run out refuses new clients and exits a few seconds later, and a
#   program started then makes Wine start a server of its own (Debian's wrapper gives it no
#   persistence at all, so it ends with every last program) or, if it was let in at the last
#   moment, dies silently. So before every program, under the lock, the server must accept a
#   client (wine_server.py answers), which also starts its 60 s anew; one that refuses is waited
#   for and replaced. With --prepare the runner does these steps and nothing else, so that a test
#   run can start with them done.
# - --attach: the prefix and its server belong to someone else (the private display of
#   tests/win32/display.sh, whose server lives as long as the display): they must be up and
#   answering, and are left alone; the program runs on them with the proof below.
# - The program is given CORVANE_RUN_PROOF, a file it writes "<what>=<count>" into when it has
#   done its work (tests/support/RunProof.h). Its own exit code counts when it is not 0;
#   otherwise the run fails unless the proof is there with a count above 0.
# - The program runs with a home, XDG folders and no session bus of its own
#   (tests/support/own_environment.sh); the server and its background programs with those of the
#   prefix (<prefix>.session). TMPDIR is unset for every Wine process: Debian's Wine looks for a
#   prefix's server under $TMPDIR, so a program with another TMPDIR would start a second server
#   for the same prefix.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
attach=0
if [ "${1:-}" = "--attach" ]; then
    attach=1
    shift
fi
if [ $# -lt 3 ]; then
    echo "usage: $0 [--attach] <wine> <prefix> <program> [arguments...]" >&2
    exit 2
fi
wine=$1
prefix=$2
shift 2

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
scratch_root=${TMPDIR:-/tmp}
unset TMPDIR
# shellcheck source=../../tests/support/own_environment.sh
. "$here/../../tests/support/own_environment.sh"

# Runs a command detached from everything we hold open: no standard streams, and none of the other
# descriptors that CTest or our lock left to us. A Wine server that kept one of CTest's pipes open
# would make CTest wait for the server's end after the test. The prefix's own environment.
detached() {
    (
        for fd in /proc/$BASHPID/fd/*; do
            fd=${fd##*/}
            if [ "$fd" -gt 2 ]; then
                eval "exec $fd>&-"
            fi
        done
        use_own_environment "$prefix.session" || exit 1
        exec "$@"
    ) </dev/null >/dev/null 2>&1
}

# The system's Python, isolated: a per-user one behind a shim can take ten times as long to start,
# and this runs before every program.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
server_answers() { "$python" -I -S "$here/wine_server.py" answers "$prefix"; }

# A server of this prefix that takes clients, started by us; the caller holds the lock.
ensure_server() {
    local attempt status
    for attempt in 1 2 3; do
        # Exit status 2: a server holds the prefix's lock already. (The server must not hold our
        # lock, descriptor 9, open either.)
        detached wineserver -p60
        status=$?
        if [ $status -eq 0 ]; then
            # A new server: Wine's own background programs (services, device drivers) start with
            # the first program and would otherwise inherit that program's output pipe from CTest.
            detached "$wine" wineboot
            return 0
        fi
        [ $status -eq 2 ] || return 1
        if server_answers; then
            return 0
        fi
        # Ending: it exits within seconds of closing its socket.
        detached timeout 30 wineserver -w
    done
    return 1
}

# Creates the prefix once and makes sure its server runs. Serialised by a lock beside the prefix.
prepare_prefix() {
    mkdir -p "$(dirname "$prefix")" || return 1
    exec 9>"$prefix.lock" || return 1
    flock 9 || return 1
    if [ ! -f "$prefix/.corvane-ready" ]; then
        echo "run-under-wine: creating the Wine prefix $prefix (once)" >&2
        rm -rf "$prefix"
        detached "$wine" wineboot --init
        detached wineserver -w
        if [ ! -f "$prefix/system.reg" ]; then
            echo "run-under-wine: $wine did not create the prefix $prefix" >&2
            return 1
        fi
        touch "$prefix/.corvane-ready"
    fi
    ensure_server
    local status=$?
    exec 9>&-
    return $status
}

if [ $attach -eq 1 ]; then
    if ! server_answers; then
        echo "run-under-wine: no Wine server answers for the prefix $prefix, whose owner" \
             "(the display fixture, tests/win32/display.sh start) keeps one running" >&2
        exit 1
    fi
elif ! prepare_prefix; then
    echo "run-under-wine: the Wine prefix $prefix or its server cannot be prepared" >&2
    exit 1
fi
if [ "$1" = "--prepare" ]; then
    exit 0
fi

proof_dir=$(mktemp -d "$scratch_root/corvane-run-proof.XXXXXX") || exit 1
trap 'rm -rf "$proof_dir"' EXIT
proof=$proof_dir/proof
# The program opens it through Wine's drive Z:, the root of the Unix file system.
export CORVANE_RUN_PROOF="Z:${proof//\//\\}"
use_own_environment "$proof_dir/session" || exit 1

"$wine" "$@"
status=$?
if [ $status -ne 0 ]; then
    exit $status
fi
if ! { [ -f "$proof" ] && tr -d '\r' <"$proof" | grep -Eq '^[a-z]+=[1-9][0-9]*$'; }; then
    if [ -s "$proof" ]; then
        echo "run-under-wine: $1 ran, but found nothing to run ($(cat "$proof"))" >&2
    else
        echo "run-under-wine: $1 ended with exit code 0 but never ran: is $wine able to run" \
             "it (for a 32-bit program: wine32:i386 installed), and did its Wine server stay?" >&2
    fi
    exit 1
fi
exit 0
