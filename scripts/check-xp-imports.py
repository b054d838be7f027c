#!/usr/bin/env python3
"""Checks that 32-bit Windows programs and DLLs start on Windows XP SP3.

Usage: check-xp-imports.py [--exe] <mingw-prefix> <file.exe|file.dll>...

<mingw-prefix> names the cross tools, for example i686-w64-mingw32 (its objdump and gcc are used).

For each file:
- every function it imports by name from a system DLL must be declared by the installed mingw-w64
  headers when they are asked for Windows XP (WINVER and _WIN32_WINNT 0x0501). The headers guard
  each function with the Windows version that brought it, so a function of Vista or later is then
  undeclared. Which functions exist where is taken from those guards, not from a list of ours.
  A function the headers do not declare even for the newest Windows cannot be checked and fails
  too. The C runtime msvcrt.dll is the exception: its functions carry no version guards; it is
  named with the count of its imports, unchecked.
- an import by ordinal cannot be checked and fails.
- the header's OS and subsystem versions must not ask for more than 5.1 (XP); with --exe they must
  be exactly 5.1, and the image must be relocatable (dynamic base, for ASLR) and must not claim
  NX compatibility (so that the process is not opted in to DEP).

Prints what was found and exits 1 when anything does not hold.
"""

import os
import re
import subprocess
import sys
import tempfile

# The headers that declare the functions of the system DLLs a program of ours may import.
HEADERS = ("windows.h", "commctrl.h", "commdlg.h", "shellapi.h", "shlobj.h", "uxtheme.h")
XP = "0x0501"
NEWEST = "0x0A00"
UNGUARDED_RUNTIME = "msvcrt.dll"
DLL_CHARACTERISTICS_DYNAMIC_BASE = 0x40
DLL_CHARACTERISTICS_NX_COMPAT = 0x100


def objdump(prefix, path):
    result = subprocess.run([f"{prefix}-objdump", "-p", path], capture_output=True, text=True,
                            env=dict(os.environ, LC_ALL="C"))
    if result.returncode != 0:
        raise SystemExit(f"{prefix}-objdump -p {path} failed: {result.stderr.strip()}")
    return result.stdout


def imports(dump):
    """[(dll, function or None for an ordinal, ordinal text)] in the order objdump lists them."""
    found = []
    dll = None
    for line in dump.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1)
            continue
        if dll is None:
            continue
        if not line.strip():
            dll = None
            continue
        entry = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s+(\S+)", line)
        if entry:
            found.append((dll, entry.group(2), entry.group(1)))
        elif re.match(r"\t[0-9a-f]+\t", line):
            found.append((dll, None, line.strip()))
    return found


def header_field(dump, name):
    match = re.search(rf"^{name}\s+([0-9a-fA-F]+)$", dump, re.MULTILINE)
    if not match:
        raise SystemExit(f"objdump shows no {name}")
    return match.group(1)


def undeclared(prefix, functions, version):
    """The functions that the headers do not declare for the given _WIN32_WINNT."""
    if not functions:
        return set()
    lines = [f"#define WINVER {version}", f"#define _WIN32_WINNT {version}"]
    lines += [f"#include <{header}>" for header in HEADERS]
    lines += [f"void *const corvane_import_{i} = (void *)&{name};"
              for i, name in enumerate(sorted(functions))]
    with tempfile.NamedTemporaryFile("w", suffix=".c", delete=False) as source:
        source.write("\n".join(lines) + "\n")
    try:
        # LC_ALL=C: plain quotes around the names in the messages, whatever the locale.
        result = subprocess.run([f"{prefix}-gcc", "-fsyntax-only", "-fmax-errors=0", "-w",
                                 source.name], capture_output=True, text=True,
                                env=dict(os.environ, LC_ALL="C"))
    finally:
        os.unlink(source.name)
    missing = set(re.findall(r"error: '(\w+)' undeclared", result.stderr))
    if result.returncode != 0 and not missing:
        raise SystemExit(f"{prefix}-gcc cannot compile the check:\n{result.stderr[-2000:]}")
    return missing & set(functions)


def check(prefix, path, executable):
    dump = objdump(prefix, path)
    problems = []
    listed = imports(dump)
    checked = {name for dll, name, _ in listed
               if name is not None and dll.lower() != UNGUARDED_RUNTIME}
    not_on_xp = undeclared(prefix, checked, XP)
    unknown = undeclared(prefix, not_on_xp, NEWEST)
    for dll, name, ordinal in listed:
        if name is None:
            problems.append(f"imports {ordinal} of {dll} by ordinal, which cannot be checked")
        elif name in unknown:
            problems.append(f"imports {dll}:{name}, which the headers do not declare at all")
        elif name in not_on_xp:
            problems.append(f"imports {dll}:{name}, which Windows XP SP3 does not have")
    runtime = sum(1 for dll, _, _ in listed if dll.lower() == UNGUARDED_RUNTIME)

    for field in ("OSystem", "Subsystem"):
        major = int(header_field(dump, f"Major{field}Version"))
        minor = int(header_field(dump, f"Minor{field}Version"))
        if executable and (major, minor) != (5, 1):
            problems.append(f"{field} version {major}.{minor} in the header, expected 5.1")
        elif (major, minor) > (5, 1):
            problems.append(f"{field} version {major}.{minor} in the header is above XP's 5.1")
    if executable:
        flags = int(header_field(dump, "DllCharacteristics"), 16)
        if not flags & DLL_CHARACTERISTICS_DYNAMIC_BASE:
            problems.append("no dynamic base (ASLR) in DllCharacteristics")
        if flags & DLL_CHARACTERISTICS_NX_COMPAT:
            problems.append("NX_COMPAT in DllCharacteristics opts the process in to DEP")

    name = os.path.basename(path)
    for problem in problems:
        print(f"xp-imports: {name}: {problem}", file=sys.stderr)
    print(f"xp-imports: {name}: {len(checked)} system functions checked against the headers for "
          f"Windows XP, {runtime} of {UNGUARDED_RUNTIME} unchecked: "
          + ("FAIL" if problems else "ok"))
    return not problems


def main():
    arguments = sys.argv[1:]
    executable = "--exe" in arguments
    arguments = [argument for argument in arguments if argument != "--exe"]
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    prefix, files = arguments[0], arguments[1:]
    results = [check(prefix, path, executable) for path in files]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
