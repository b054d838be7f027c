#!/usr/bin/env python3
"""The fault matrix: the real executable against the phone simulator, one row per fault.

Each row starts corvane-sensors-tool in a scratch folder with its own settings file, simulator
scenario and test-driver script, lets the driver click through the window, ends the run with the
driver's `close` (or SIGTERM), and checks what must hold afterwards:

- the tool ended by itself, not by a signal, with the row's exit code;
- the message boxes (one line each in the messages file) are the row's;
- every phone failure's message box has its run-log line, in the same order, and the run log
  holds no other line after the start-up lines;
- the simulator's call journal has no CONCURRENT, NESTED or AFTER-CLOSE line and no call after
  WComClose;
- the row's own checks (texts on the window, block files, the phone's block).

The same rows run against the Windows executable of a mingw build under Wine (--wine), on the
private display that tests/win32/display.sh started: paths the program reads (environment, script,
scenario) are then Windows paths on drive Z:, the Unix root in every Wine prefix. Rows that need
what a Windows program cannot have are left out with the reason.

Usage: fault_matrix.py <build-dir> [--wine <display-state-dir>] [text]: runs every row, or only
those whose name holds the text. Prints one line per row and exits 1 if any row fails or none
ran; a failed row's folder is kept.
"""

import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from matrix_rows import ROWS

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from own_environment import use_own_environment  # noqa: E402

# Rows that run at the same time.
WORKERS = 2

# A phone failure's message box and the run-log line that must come with it. A message that begins
# with "Error: " and is none of these nor a file error is the failed write's.
LOG_LINE_OF_MESSAGE = {
    "Error: Unable to read Eelite BlockId=67 info": "Eelite BlockId=67 version read Error!!!",
    "Error: punBlockSize!=20": " punBlockSize!=20 !!!",
    "Error: pucVersion!=1": " pucVersion!=1 !!!",
    "Error: Unable to read Eelite BlockId=67": "Eelite BlockId=67 read Error!!!",
    "Error: Unable to erase Eelite block": "Eelite erase error!!!",
}
WRITE_FAILURE_LINE = "Eelite block write error!!!"
# A write stopped because the copy of the phone's block could not be saved: its box names the
# folder, so it is told by its beginning.
BACKUP_FAILURE_START = "Error: Eelite BlockId=67 was not written, because a copy "
BACKUP_FAILURE_LINE = "Eelite block backup error!!!"
FILE_MESSAGES = {"Error: Read file error", "Error: Write file error"}
# The refusal of editor fields that hold no clean word: shown before anything is written, so it
# has no run-log line.
REFUSAL_MARK = " no 16-bit hexadecimal word, so nothing was written; "
FAILURE_LINES = set(LOG_LINE_OF_MESSAGE.values()) | {WRITE_FAILURE_LINE, BACKUP_FAILURE_LINE}
# The run log of a start-up that reached the window: settings, blank, 4 identity texts, list.
START_LINES_BEFORE_MOBILES = 7
# Files only the program under test writes: a run that left none of them did not run at all (Wine
# without its 32-bit part exits 0 having run nothing).
PROOF_OF_RUN = ("output.log", "journal.txt", "messages.txt")


class LinuxTarget:
    """The Linux executable, its library found through LD_LIBRARY_PATH."""

    name = "Linux"
    executable_name = "corvane-sensors-tool"
    library_places = "folder named in LD_LIBRARY_PATH."
    line_end = b"\n"
    lacks = {"ansi code page": "file names and the system's texts are taken as UTF-8 bytes here: "
                              "there is no code page to convert from",
             "message loop": "a library there has no message loop of ours to run inside its "
                             "calls"}

    def __init__(self, build):
        self.build = build

    def native(self, path):
        return path

    def command(self, executable):
        return [executable]

    def environment(self, env, row, copies):
        """Sets where the row's library is looked for in `env`; returns the executable to start."""
        if row.library == "missing":
            return copies["missing"]
        # Named even for the build's own library, not left to the executable's run path: under
        # AddressSanitizer the loader's search starts from the sanitizer's dlopen, whose run path
        # holds no $ORIGIN.
        env["LD_LIBRARY_PATH"] = (self.build if row.library == "sim"
                                  else os.path.join(self.build, "variants", row.library))
        return os.path.join(self.build, self.executable_name)

    def copied_libraries(self, rows):
        """The libraries whose rows need a copy of the executable in a folder of its own."""
        return {"missing"} & {row.library for row in rows}


class WineTarget(LinuxTarget):
    """The Windows executable under Wine. Windows looks for the library in the executable's own
    folder first, then on the PATH (which Wine builds from its registry, not from Unix's): each
    variant library gets a copy of the executable beside it, in a folder of its own."""

    name = "Windows under Wine"
    executable_name = "corvane-sensors-tool.exe"
    library_places = "folder on the PATH."
    line_end = b"\r\n"  # the run log is a text file of the system it runs on
    lacks = {"signals": "POSIX signals: a Windows program has no handler for them, and Wine "
                        "ends it at once on SIGTERM or SIGHUP (no WComClose)"}

    def __init__(self, build, state):
        super().__init__(build)
        self.state = state
        self.display_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                           "win32", "display.sh")

    def started(self):
        """Why the display cannot serve the rows, or None when it can."""
        for name in ("display", "wine"):
            if not os.path.isfile(os.path.join(self.state, name)):
                return f"no display started in {self.state} (tests/win32/display.sh start)"
        return None

    def native(self, path):
        return "Z:" + path.replace("/", "\\")

    def command(self, executable):
        with open(os.path.join(self.state, "wine")) as file:
            wine = file.read().strip()
        return [self.display_script, "run", self.state, "--", wine, executable]

    def environment(self, env, row, copies):
        env.pop("WINEPATH", None)
        # As in the Win32 tests: Wine's default Western code page, 1252, in which the library
        # writes its texts, and UTF-8 file names on the Unix side.
        env["LC_ALL"] = "C.UTF-8"
        if row.library == "sim":
            return os.path.join(self.build, self.executable_name)
        return copies[row.library]

    def copied_libraries(self, rows):
        return {row.library for row in rows} - {"sim"}


class Run:
    """What one run of the tool left behind."""

    def __init__(self, folder, exit_code, signal_number, stderr, seconds):
        self.folder = folder
        self.exit_code = exit_code
        self.signal = signal_number
        self.stderr = stderr
        self.seconds = seconds
        self.messages = read_lines(os.path.join(folder, "messages.txt"))
        self.log = read_lines(os.path.join(folder, "output.log"))
        self.raw_log = read_bytes(os.path.join(folder, "output.log"))
        self.journal = read_lines(os.path.join(folder, "journal.txt"))
        self.snapshots = parse_snapshots(read_lines(os.path.join(folder, "snap.txt")))

    def path(self, name):
        return os.path.join(self.folder, name)

    def last_snapshot(self):
        return self.snapshots[-1] if self.snapshots else {}

    def calls(self, entry_point):
        return [line for line in self.journal if line.split(" ")[1:2] == [entry_point]]


def read_lines(path):
    try:
        with open(path, "rb") as file:
            return file.read().decode("utf-8", "replace").splitlines()
    except FileNotFoundError:
        return []


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except FileNotFoundError:
        return b""


def parse_snapshots(lines):
    """Snapshots of the window: lists of Name=text (or "Name enabled=0|1") lines ended by --."""
    snapshots, current = [], {}
    for line in lines:
        if line == "--":
            snapshots.append(current)
            current = {}
        elif line.split("=", 1)[0].endswith(" enabled"):
            name, value = line.split(" enabled=", 1)
            current[name + ".enabled"] = value
        else:
            name, _, value = line.partition("=")
            current[name] = value
    return snapshots


def prepare(row, target, copies, folder):
    """Writes the row's files into its folder; returns the command and environment."""
    with open(os.path.join(folder, "corvanetool.ini"), "wb") as file:
        file.write(row.settings_bytes())
    with open(os.path.join(folder, "scenario.txt"), "w") as file:
        file.write(row.full_scenario(folder, target.native))
    with open(os.path.join(folder, "script.txt"), "w") as file:
        file.write(script_for(row.script.replace("{dir}", folder), target))
    for name, content in row.files.items():
        target_path = os.path.join(folder, name)
        if content is None:
            os.makedirs(target_path, exist_ok=True)
        else:
            with open(target_path, "wb") as file:
                file.write(content)
    # What plain files cannot be (a FIFO, a terminal); the row's own cleanup runs after the run.
    cleanup = row.setup(folder) if row.setup else None

    env = {k: v for k, v in os.environ.items()
           if not k.startswith("CORVANE_") and k != "LD_LIBRARY_PATH"}
    # Home, XDG folders and no session bus of the row's own.
    use_own_environment(env, os.path.join(folder, "session"))
    # In sanitizer builds: leaks at exit inside system libraries are not the tool's.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sanitizers", "lsan.supp")
    env.setdefault("LSAN_OPTIONS", f"suppressions={suppressions}")
    # Undefined behaviour ends the run, as under the asan test preset, so a row cannot pass
    # with a report on its standard error when run outside CTest.
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    native = target.native
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "CORVANE_SIM_SCENARIO": native(os.path.join(folder, "scenario.txt")),
        "CORVANE_SIM_JOURNAL": native(os.path.join(folder, "journal.txt")),
        "CORVANE_TEST_DRIVER": native(os.path.join(folder, "script.txt")),
        "CORVANE_TEST_MESSAGES": native(os.path.join(folder, "messages.txt")),
    })
    executable = target.environment(env, row, copies)
    return target.command(executable), env, cleanup


def script_for(script, target):
    """The script with its file paths (the dialog answers, the snapshot files) in the target's
    form; every path in a script is absolute once {dir} is filled in."""
    lines = []
    for line in script.splitlines():
        words = line.split(" ")
        if words[0] == "dialog" and words[1:] != ["cancel"]:
            line = "dialog " + target.native(line[len("dialog "):])
        elif "snapshot" in words[:-1]:
            at = words.index("snapshot")
            line = " ".join(words[:at + 1]) + " " + target.native(" ".join(words[at + 1:]))
        lines.append(line)
    return "".join(line + "\n" for line in lines)


def make_copies(target, rows, scratch):
    """Copies of the executable, each in a folder of its own, alone ("missing") or beside a
    variant library; returns the executable of each library.

    Made once, before any row starts. A copy made while the rows run would race the other row's
    start: a process forked while the copy is still open for writing holds that descriptor until
    it execs, and starting the copy then fails with ETXTBSY ("Text file busy")."""
    copies = {}
    for library in sorted(target.copied_libraries(rows)):
        folder = os.path.join(scratch, "lone" if library == "missing" else "with-" + library)
        os.mkdir(folder)
        copy = os.path.join(folder, target.executable_name)
        shutil.copy2(os.path.join(target.build, target.executable_name), copy)
        if library != "missing":
            shutil.copy2(os.path.join(target.build, "variants", library, "Bfb95eg.dll"), folder)
        copies[library] = copy
    return copies


def left_out_because(row, target):
    """Why the row cannot run on the target, or None."""
    for need in row.needs:
        if need in target.lacks:
            return target.lacks[need]
    if row.library not in ("sim", "missing") and not os.path.exists(
            os.path.join(target.build, "variants", row.library, "Bfb95eg.dll")):
        return f"this build has no {row.library} variant of the library (i686 Windows only)"
    return None


def run_row(row, target, copies, scratch):
    folder = tempfile.mkdtemp(prefix="row-", dir=scratch)
    command, env, cleanup = prepare(row, target, copies, folder)
    if row.ignored_signals:
        # Started as a script's background job or under nohup: the signals ignored from the start.
        names = " ".join(signal.Signals(number).name[3:] for number in row.ignored_signals)
        command = ["sh", "-c", f'trap "" {names}; exec "$@"', "sh"] + command
    started = time.monotonic()
    # The program's errors go to a file, not a pipe: a process the program starts (under Wine the
    # desktop process) may inherit the descriptor and outlive the program, and reading a pipe
    # would wait for it.
    with open(os.path.join(folder, "stderr.txt"), "wb") as errors:
        process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                   stderr=errors)
    problems = []
    try:
        # The row's signals, each at its time after the start, while the tool still runs.
        for at, number in row.signals:
            try:
                process.wait(max(0.0, at - (time.monotonic() - started)))
                break
            except subprocess.TimeoutExpired:
                process.send_signal(number)
        process.wait(timeout=row.timeout)
    except subprocess.TimeoutExpired:
        problems.append(f"did not end within {row.timeout} s")
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    seconds = time.monotonic() - started
    if cleanup:
        cleanup()
    code = process.returncode
    run = Run(folder, code if code >= 0 else None, -code if code < 0 else 0,
              read_bytes(os.path.join(folder, "stderr.txt")).decode("utf-8", "replace"), seconds)
    problems += common_checks(row, run, target)
    for check in row.checks:
        problems += check(run)
    return run, problems


def common_checks(row, run, target):
    if not any(os.path.exists(run.path(name)) for name in PROOF_OF_RUN):
        return [f"the program did not run: it left none of {', '.join(PROOF_OF_RUN)}"]
    problems = []
    if run.signal:
        problems.append(f"ended by signal {run.signal}")
    elif run.exit_code != row.exit_code:
        problems.append(f"exit code {run.exit_code}, expected {row.exit_code}")
    expected_messages = None if row.messages is None else [
        message.replace("{library places}", target.library_places) for message in row.messages]
    if expected_messages is not None and run.messages != expected_messages:
        problems.append(f"messages {run.messages}, expected {expected_messages}")
    if row.exit_code == 0:
        problems += check_failure_lines(run)
    for line in run.journal:
        if " CONCURRENT " in line or " NESTED " in line or " AFTER-CLOSE " in line:
            problems.append(f"journal: {line}")
            break
    # Every line of the run log ends with its line feed, the last one included; on Windows with
    # carriage return and line feed, every line.
    raw_log = run.raw_log
    if raw_log and not raw_log.endswith(target.line_end):
        problems.append(f"run log does not end with {target.line_end!r}: {raw_log[-40:]!r}")
    if target.line_end == b"\r\n" and raw_log.count(b"\n") != raw_log.count(b"\r\n"):
        problems.append("run log has a line that does not end with CR LF")
    # A save leaves no temporary file behind, whether it succeeded or not.
    leftovers = [name for name in os.listdir(run.folder) if re.fullmatch(r"\..+\.[A-Za-z0-9]{6}", name)]
    if leftovers:
        problems.append(f"temporary files left: {leftovers}")
    closes = [i for i, line in enumerate(run.journal) if " WComClose " in line]
    if closes and closes[0] != len(run.journal) - 1:
        problems.append(f"journal: call after WComClose: {run.journal[closes[0] + 1]}")
    if row.exit_code == 0 and not closes and not run.signal:
        problems.append("journal: no WComClose")
    return problems


def check_failure_lines(run):
    """Each phone failure's message has its run-log line, in order; the log holds nothing else."""
    expected = []
    for message in run.messages:
        if message in FILE_MESSAGES or REFUSAL_MARK in message:
            continue
        if message in LOG_LINE_OF_MESSAGE:
            expected.append(LOG_LINE_OF_MESSAGE[message])
        elif message.startswith(BACKUP_FAILURE_START):
            expected.append(BACKUP_FAILURE_LINE)
        elif message.startswith("Error: "):
            expected.append(WRITE_FAILURE_LINE)
        else:
            return [f"message without 'Error: ': {message!r}"]
    mobiles = [i for i, line in enumerate(run.log) if line == "Supported Mobiles:"]
    if not mobiles:
        return []  # a start-up failure: its rows check the log themselves
    after = [line for line in run.log[mobiles[0] + 1:] if not line.startswith("HWId: ")]
    if after != expected:
        return [f"run-log failure lines {after}, expected {expected}"]
    return []


def main():
    arguments = sys.argv[1:]
    state = None
    if "--wine" in arguments[1:-1]:
        at = arguments.index("--wine")
        state = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) not in (1, 2):
        print("usage: fault_matrix.py <build-dir> [--wine <display-state-dir>] "
              "[text in row names]", file=sys.stderr)
        return 2
    build = os.path.abspath(arguments[0])
    target = LinuxTarget(build) if state is None else WineTarget(build, state)
    for needed in (target.executable_name, "Bfb95eg.dll", "variants/no-WComParity/Bfb95eg.dll"):
        if not os.path.exists(os.path.join(build, needed)):
            print(f"no {needed} in {build}: build the tool and the simulators first",
                  file=sys.stderr)
            return 2
    if state is not None and target.started():
        print(target.started(), file=sys.stderr)
        return 2
    chosen = [row for row in ROWS if len(arguments) == 1 or arguments[1] in row.name]
    left_out = [(row, left_out_because(row, target)) for row in chosen]
    rows = [row for row, reason in left_out if reason is None]
    left_out = [(row, reason) for row, reason in left_out if reason is not None]
    print(f"fault matrix: {target.name}, {target.executable_name} of {build}")
    if not rows:
        print(f"no row to run ({len(left_out)} left out)")
        return 1
    scratch = tempfile.mkdtemp(prefix="corvane-matrix-")
    started = time.monotonic()
    # Every file a row executes exists, closed, before the first row starts (see make_copies);
    # the rows themselves only write files that nothing executes.
    copies = make_copies(target, rows, scratch)
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        results = list(pool.map(lambda row: (row, *run_row(row, target, copies, scratch)), rows))
    width = max(len(row.name) for row in chosen)
    failed = 0
    print(f"{'row':<{width}}  result  time  reason")
    for row, run, problems in results:
        verdict = "pass" if not problems else "FAIL"
        failed += bool(problems)
        reason = "; ".join(problems)
        print(f"{row.name:<{width}}  {verdict:<6}  {run.seconds:4.1f}  {reason}")
        if problems:
            print(f"{'':<{width}}  folder: {run.folder}")
            if run.stderr.strip():
                print(f"{'':<{width}}  stderr: {run.stderr.strip()[-600:]}")
    for row, reason in left_out:
        print(f"{row.name:<{width}}  {'left':<6}  {'':4}  {reason}")
    total = time.monotonic() - started
    print(f"{len(rows) - failed} of {len(rows)} rows passed in {total:.0f} s"
          + (f", {len(left_out)} left out" if left_out else ""))
    if os.environ.get("CORVANE_MATRIX_KEEP"):
        print(f"folders kept in {scratch}")
    elif not failed:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
