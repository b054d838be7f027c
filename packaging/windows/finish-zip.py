#!/usr/bin/env python3
"""Rewrites a zip so that two builds of one commit give the same bytes, and writes SHA256SUMS.

Usage: finish-zip.py <source-folder> <sums-folder> <zip>...

Each zip is written again with its entries in name order, every entry dated with one time, fixed
permissions (0755 for programs and libraries and folders, 0644 for the rest), and no extra fields
(which would carry the builder's user and group ids and the files' times). The time is, in this
order: SOURCE_DATE_EPOCH when it is set, the last commit's date when the source folder is a git
checkout, and the date of the newest CHANGELOG entry. Zip times have no zone: the time is
written as UTC. SHA256SUMS in <sums-folder>, where the zips are published, then lists the SHA-256
sum of each under its file name, in the form `sha256sum -c` reads.
"""

import email.utils
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

# Zip times cannot go before 1980.
EARLIEST = 315532800


def source_date(source):
    if os.environ.get("SOURCE_DATE_EPOCH", ""):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if out:
            return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        pass
    with open(os.path.join(source, "CHANGELOG"), encoding="utf-8") as changelog:
        for line in changelog:
            match = re.match(r"^ -- .*?>  (.+)$", line.rstrip("\n"))
            if match:
                return int(email.utils.parsedate_to_datetime(match.group(1)).timestamp())
    raise SystemExit("finish-zip: no SOURCE_DATE_EPOCH, no git history and no dated CHANGELOG entry")


def mode_of(name):
    if name.endswith("/") or name.lower().endswith((".exe", ".dll")):
        return 0o755
    return 0o644


def rewrite(path, date_time):
    with zipfile.ZipFile(path) as old:
        entries = [(info.filename, old.read(info)) for info in old.infolist()]
    names = [name for name, _ in entries]
    if len(set(names)) != len(names):
        raise SystemExit(f"finish-zip: {path} holds a name twice")
    scratch = path + ".part"
    with zipfile.ZipFile(scratch, "w") as new:
        for name, data in sorted(entries):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the modes below count
            info.external_attr = ((0o040000 if name.endswith("/") else 0o100000) | mode_of(name)) << 16
            if name.endswith("/"):
                info.external_attr |= 0x10  # the MS-DOS folder attribute
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, data, compresslevel=9)
    os.replace(scratch, path)


def write_sums(folder, paths):
    lines = []
    for path in sorted(paths, key=os.path.basename):
        with open(path, "rb") as archive:
            digest = hashlib.sha256(archive.read()).hexdigest()
        lines.append(f"{digest}  {os.path.basename(path)}\n")
    with open(os.path.join(folder, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as sums:
        sums.writelines(lines)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    epoch = max(source_date(sys.argv[1]), EARLIEST)
    epoch -= epoch % 2  # zip times count in steps of two seconds
    date_time = time.gmtime(epoch)[:6]
    paths = sys.argv[3:]
    for path in paths:
        rewrite(path, date_time)
    write_sums(sys.argv[2], paths)
    print(f"finish-zip: {os.path.join(sys.argv[2], 'SHA256SUMS')}, entries dated "
          f"{time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(epoch))} UTC")
    return 0


if __name__ == "__main__":
    sys.exit(main())
