#!/usr/bin/env python3
"""Checks the Windows zip that `cmake --build --preset mingw-i686 --target package` made.

Usage: check-windows-package.py <zip>

The executable stands at the top with the sample settings, README.txt and LICENSE.txt; our
simulator lies only in simulator/, never beside the executable under the maker's library's name;
the text files have Windows line ends; nothing else (no test program) is packed. LICENSE.txt is
the repository's LICENSE. README.txt tells what a technician needs (the COM port, checking the
download, each start-up message). SHA256SUMS beside the zip holds the zip's sum. The programs
carry no link time, the executable is terminal-server aware and its version resource names the
licence's copyright. The zip is reproducible: entries in name order, one time for all (the last
commit's date when the tree is a git checkout), fixed permissions, no extra fields.
Exit code 1 when one does not hold.
"""

import hashlib
import os
import struct
import subprocess
import sys
import time
import zipfile

EXE = "corvane-sensors-tool.exe"
DLL = "simulator/Bfb95eg.dll"
TEXTS = ("corvanetool.ini", "README.txt", "LICENSE.txt")
EXPECTED = {EXE, DLL, *TEXTS}
REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What README.txt must tell, each as it appears there: the port number, the unsigned download and
# how to check it, and the start-up messages (as the tool shows them) with the run log's folder.
README_LINES = (
    "Device Manager",
    "Ports (COM & LPT)",
    "not signed",
    "SHA256SUMS",
    "certutil -hashfile {zip} SHA256",
    "Get-FileHash {zip}",
    "Error: failure to load Bfb95eg.dll",
    "Error: failure to use Bfb95eg.dll:<name>",
    "BFB-Error: <text> (<code>)",
    'Error: cannot open the run log "output.log"',
    "Program Files",
    "LICENSE.txt",
)

TERMINAL_SERVER_AWARE = 0x8000
RT_VERSION = 16


class PeError(Exception):
    pass


def pe_headers(data):
    """(offset of the COFF header, offset of the optional header, section table) of a PE file."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        raise PeError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise PeError("no PE signature")
    coff = pe + 4
    sections, optional_size = struct.unpack_from("<H12xH", data, coff + 2)
    optional = coff + 20
    table = []
    for index in range(sections):
        entry = optional + optional_size + 40 * index
        virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        table.append((rva, max(virtual_size, raw_size), raw_offset))
    return coff, optional, table


def link_time(data):
    coff, _, _ = pe_headers(data)
    return struct.unpack_from("<I", data, coff + 4)[0]


def dll_characteristics(data):
    _, optional, _ = pe_headers(data)
    return struct.unpack_from("<H", data, optional + 70)[0]


def file_offset(table, rva):
    for start, size, raw in table:
        if start <= rva < start + size:
            return raw + rva - start
    raise PeError(f"address {rva:#x} in no section")


def version_resource(data):
    """The bytes of the first RT_VERSION resource."""
    _, optional, table = pe_headers(data)
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    if not resource_rva:
        raise PeError("no resources")
    base = file_offset(table, resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for index in range(named + numbered):
            yield struct.unpack_from("<II", data, base + directory + 16 + 8 * index)

    def first_leaf(offset):
        while offset & 0x80000000:
            offset = next(entries(offset & 0x7FFFFFFF))[1]
        return offset

    for name, offset in entries(0):
        if name == RT_VERSION:
            leaf = first_leaf(offset)
            rva, size = struct.unpack_from("<II", data, base + leaf)
            start = file_offset(table, rva)
            return data[start:start + size]
    raise PeError("no version resource")


def version_strings(block):
    """The StringFileInfo values of a VS_VERSIONINFO block, by key."""
    strings = {}

    def walk(offset, end, depth):
        while offset + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, offset)
            if length == 0:
                return
            key_end = offset + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[offset + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if depth == 3 and kind == 1:
                text = block[value:value + 2 * value_length].decode("utf-16-le")
                strings[key] = text.rstrip("\0")
            children = value + (2 * value_length if kind == 1 else value_length)
            children = (children + 3) & ~3
            if depth < 3:
                walk(children, offset + length, depth + 1)
            offset = (offset + length + 3) & ~3

    walk(0, len(block), 0)
    return strings


def commit_time():
    """The last commit's date as the zip stores it, or None outside a git checkout."""
    if os.environ.get("SOURCE_DATE_EPOCH", ""):
        epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    else:
        try:
            epoch = int(subprocess.run(["git", "-C", REPOSITORY, "log", "-1", "--format=%ct"],
                                       capture_output=True, text=True, check=True).stdout)
        except (OSError, subprocess.CalledProcessError, ValueError):
            return None
    return time.gmtime(epoch - epoch % 2)[:6]


def check_texts(archive, names, zip_name, problems):
    for text in TEXTS:
        if text in names:
            data = archive.read(text)
            if data.count(b"\n") != data.count(b"\r\n"):
                problems.append(f"{text} has line ends other than CRLF")
    if "LICENSE.txt" in names:
        with open(os.path.join(REPOSITORY, "LICENSE"), "rb") as license_file:
            expected = license_file.read().replace(b"\n", b"\r\n")
        if archive.read("LICENSE.txt") != expected:
            problems.append("LICENSE.txt is not the repository's LICENSE")
    if "README.txt" in names:
        readme = archive.read("README.txt").decode("utf-8", "replace")
        for line in README_LINES:
            if line.format(zip=zip_name) not in readme:
                problems.append(f"README.txt does not say: {line.format(zip=zip_name)}")


def check_programs(archive, names, problems):
    with open(os.path.join(REPOSITORY, "LICENSE"), encoding="utf-8") as license_file:
        notice = next(line.strip() for line in license_file if line.startswith("Copyright"))
    for program in (EXE, DLL):
        if program not in names:
            continue
        data = archive.read(program)
        try:
            if link_time(data) != 0:
                problems.append(f"{program} carries a link time in its PE header")
            if program == EXE:
                if not dll_characteristics(data) & TERMINAL_SERVER_AWARE:
                    problems.append(f"{program} is not marked terminal-server aware")
                copyright_text = version_strings(version_resource(data)).get("LegalCopyright")
                if not copyright_text or not copyright_text.startswith(notice):
                    problems.append(f"{program}'s LegalCopyright is {copyright_text!r}, "
                                    f"expected it to begin with {notice!r}")
        except (PeError, struct.error, StopIteration, UnicodeDecodeError) as error:
            problems.append(f"{program} is no readable Windows program: {error}")


def check_reproducible(archive, problems):
    infos = archive.infolist()
    order = [info.filename for info in infos]
    if order != sorted(order):
        problems.append(f"entries not in name order: {order}")
    times = {info.date_time for info in infos}
    expected = commit_time()
    if len(times) != 1:
        problems.append(f"entries carry {len(times)} different times")
    elif expected is not None and times != {expected}:
        problems.append(f"entries dated {times.pop()}, the last commit is {expected} (UTC)")
    for info in infos:
        mode = info.external_attr >> 16 & 0o777
        wanted = 0o755 if info.filename.endswith(("/", ".exe", ".dll")) else 0o644
        if info.extra or mode != wanted:
            problems.append(f"{info.filename}: mode {mode:o}, extra field {info.extra.hex()!r}")


def check_sums(path, problems):
    sums = os.path.join(os.path.dirname(os.path.abspath(path)), "SHA256SUMS")
    if not os.path.exists(sums):
        problems.append("no SHA256SUMS beside the zip")
        return
    with open(path, "rb") as archive:
        digest = hashlib.sha256(archive.read()).hexdigest()
    with open(sums, encoding="ascii") as listing:
        lines = listing.read().splitlines()
    if f"{digest}  {os.path.basename(path)}" not in lines:
        problems.append(f"SHA256SUMS holds no line '{digest}  {os.path.basename(path)}'")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    path = sys.argv[1]
    problems = []
    with zipfile.ZipFile(path) as archive:
        names = {name for name in archive.namelist() if not name.endswith("/")}
        if names != EXPECTED:
            problems.append(f"files {sorted(names)}, expected {sorted(EXPECTED)}")
        check_texts(archive, names, os.path.basename(path), problems)
        check_programs(archive, names, problems)
        check_reproducible(archive, problems)
    check_sums(path, problems)
    for problem in problems:
        print(f"package: {problem}", file=sys.stderr)
    if not problems:
        print(f"package: {path} holds {', '.join(sorted(names))}; SHA256SUMS, the README's "
              "lines, the version resource and the reproducible form checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
