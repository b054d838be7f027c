#!/usr/bin/env bash
# Checks the two Debian packages that `cmake --build <folder> --target package` left in a build
# folder, with the tools a distribution checks its packages with:
#   - lintian --pedantic: no error and no warning on either package;
#   - the AppStream entry: appstreamcli validate, and validate-tree over the installed files (the
#     entry, and the desktop entry it names as its launchable, must exist and agree);
#   - desktop-file-validate: not a single remark on the desktop entry;
#   - hardening-check on every ELF file (the tool and the simulated library). Control-flow marks
#     are not asked for: Debian 12's C start files (Scrt1.o, crti.o, crtn.o) carry none, so no
#     program linked there has them, whatever it was compiled with;
#   - no maintainer scripts: installing and removing the packages runs nothing.
# Usage: scripts/check-debian-packages.sh [build-folder]     (default: build)
# Exit code 1 when a check fails, 2 when the packages are not there.
set -euo pipefail
build="${1:-build}"
shopt -s nullglob
packages=("$build"/corvane-sensors-tool_*.deb "$build"/corvane-sensors-tool-simulator_*.deb)
if [ ${#packages[@]} -ne 2 ]; then
    echo "debian: expected the tool's and the simulator's package in $build, found ${#packages[@]}" >&2
    exit 2
fi
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
    echo "debian: $*" >&2
    failed=1
}

echo "-- lintian --pedantic ${packages[*]##*/}"
# lintian warns on standard error when run as root, which says nothing about the packages.
lintian --pedantic --fail-on error,warning "${packages[@]}" 2> >(grep -v "running with root privileges" >&2) \
    || fail "lintian found errors or warnings"

for package in "${packages[@]}"; do
    dpkg-deb -x "$package" "$root"
    scripts="$(dpkg-deb --ctrl-tarfile "$package" | tar -t | grep -vxE '\./|\./control|\./md5sums' || true)"
    [ -z "$scripts" ] || fail "${package##*/} has maintainer scripts: $scripts"
done

echo "-- appstreamcli validate"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "expected one AppStream entry, found ${#metainfo[@]}"
appstreamcli validate --no-net --pedantic "${metainfo[@]}" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"

echo "-- desktop-file-validate"
desktops=("$root"/usr/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] || fail "expected one desktop entry, found ${#desktops[@]}"
remarks="$(desktop-file-validate "${desktops[@]}" 2>&1)" || fail "desktop-file-validate"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

echo "-- hardening-check"
elves=()
while IFS= read -r -d '' file; do
    if LC_ALL=C file -b "$file" | grep -q '^ELF'; then
        elves+=("$file")
    fi
done < <(find "$root" -type f -print0 | sort -z)
[ ${#elves[@]} -eq 2 ] || fail "expected two ELF files (tool, simulator), found ${#elves[@]}"
hardening-check --nocfprotection "${elves[@]}" | sed "s|$root||" || fail "hardening-check"

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "debian: ${packages[*]##*/}: clean"
