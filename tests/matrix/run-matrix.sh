#!/bin/bash
# Runs the fault matrix against the executable and simulator of a build folder.
#
#   tests/matrix/run-matrix.sh <build-dir> [--wine <display-state-dir>] [text in row names]
#
# --wine: the Windows executable of a mingw build, under Wine on the display that
# tests/win32/display.sh started with that state folder.
# Prints one line per row (pass, or FAIL with the reason and the kept scratch folder, or left out
# with the reason) and exits 1 when any row fails or none ran. The rows are in matrix_rows.py, the
# runner in fault_matrix.py.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: run-matrix.sh <build-dir> [--wine <display-state-dir>] [text in row names]" >&2
    exit 2
fi
exec python3 "$(dirname "$0")/fault_matrix.py" "$@"
